#pragma once

#include <QString>
#include <QStringList>

// Copy jobs that would land on their own source: a file picked from the
// folder it is to be copied into, or a folder chosen as the destination of
// its own parent. Such a copy is refused before it is queued.
namespace localCopyGuard {

// The sources whose copy into `destinationFolder` (under their own names)
// is the source itself, the same file or folder however it is spelled.
QStringList ontoThemselves(const QStringList &sources, const QString &destinationFolder);

// What the user reads when `sources` are refused.
QString refusalText(const QStringList &sources);

} // namespace localCopyGuard
