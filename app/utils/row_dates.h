#pragma once

#include <QDateTime>
#include <QString>

// Dates as folder and file rows show them: "MMM dd, yyyy" in the en_US
// locale (Mar 05, 2025), whatever the machine's own locale.
QString formatRowDate(const QDateTime &when);
QString formatRowDate(const QDate &day);
