#pragma once

#include <QDateTime>
#include <QString>

// How long ago `modified` was, as the local pages show it: "Just now",
// "5m ago", "3h ago", "Yesterday", "3 days ago", then the date in
// `datePattern`. A time in the future is "Just now".
QString ageText(const QDateTime &modified, const QDateTime &now, const QString &datePattern);
