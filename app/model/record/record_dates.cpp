/*
 * Writes registration dates as day/month/year text and reads them back within bounds.
 */
#include "model/record/record_dates.h"

#include <QDebug>
#include <QStringList>

namespace RecordDates {

QString registrationText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

std::optional<QDate> parseRegistrationText(const QString &text, const QDate &first, const QDate &last)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    // "5/3" and "5/3/2024/1" are refused.
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // toInt accepts "05", so "05/03/2024" reads as 5 March 2024 too.
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok) {
            qInfo().noquote() << "Error parsing date: " + QStringLiteral("\"%1\" is not a number").arg(parts.at(i));
            return std::nullopt;
        }
    }
    // QDate takes year, month, day, so the parts are reversed; "31/2/2024" makes an invalid date
    // and is refused.
    const QDate date(numbers[2], numbers[1], numbers[0]);
    if (!date.isValid() || date < first || date > last)
        return std::nullopt;
    return date;
}

} // namespace RecordDates
