/*
 * Turns the time between two moments into a short label by comparing the elapsed milliseconds with
 * minute, hour and day steps.
 */
#include "model/storage/age_text.h"

QString ageText(const QDateTime &modified, const QDateTime &now, const QString &datePattern)
{
    const qint64 elapsedMs = modified.msecsTo(now);
    constexpr qint64 minute = 60 * 1000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (elapsedMs < minute)
        return QStringLiteral("Just now");
    if (elapsedMs < hour)
        return QStringLiteral("%1m ago").arg(elapsedMs / minute);
    // Days are floored, so 47 hours is 1 day and gives "Yesterday".
    const qint64 days = elapsedMs / day;
    if (days == 0)
        return QStringLiteral("%1h ago").arg(elapsedMs / hour);
    if (days == 1)
        return QStringLiteral("Yesterday");
    if (days < 7)
        return QStringLiteral("%1 days ago").arg(days);
    return modified.toString(datePattern);
}
