#pragma once

#include <QString>
#include <QStringView>

// Checks shared by every place that takes a name or a path from outside.
namespace pathText {

bool hasControlCharacter(QStringView text);

// What follows the last "/" of a storage path (the whole path without one).
QString lastSegment(const QString &path);

// `inner` lies strictly below `outer`; both clean and absolute.
bool isStrictlyBelow(const QString &inner, const QString &outer);

} // namespace pathText
