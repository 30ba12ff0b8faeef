/*
 * Joins the number, a space and the noun; zero takes `many`.
 */
#include "utils/count_text.h"

QString countText(qsizetype count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}
