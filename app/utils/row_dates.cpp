/*
 * Both overloads format through a single en_US locale, built on first use, with one shared
 * pattern.
 */
#include "utils/row_dates.h"

#include <QLocale>

namespace {

const QLocale &usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QString rowPattern = QStringLiteral("MMM dd, yyyy");

} // namespace

QString formatRowDate(const QDateTime &when)
{
    return usEnglish().toString(when, rowPattern);
}

QString formatRowDate(const QDate &day)
{
    return usEnglish().toString(day, rowPattern);
}
