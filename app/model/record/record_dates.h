#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates as the record dialogs write them: day, month and year without
// leading zeros, joined by "/" (5 March 2024 is "5/3/2024").
namespace RecordDates {

QString registrationText(const QDate &date);

// The date a stored text names when it is "d/M/yyyy" and the day exists
// between `first` and `last`; nothing for any other text. A part that is not
// a whole number is logged as "Error parsing date: ".
std::optional<QDate> parseRegistrationText(const QString &text, const QDate &first, const QDate &last);

} // namespace RecordDates
