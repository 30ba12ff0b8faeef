/*
 * Keeps the wanted margins but clamps the right one between the left and wanted right margins.
 */
#include "view/details/table_margins.h"

#include <algorithm>

QMargins tableMargins(const QMargins &wanted, int pageWidth, int tableWidth)
{
    QMargins margins = wanted;
    margins.setRight(std::clamp(pageWidth - wanted.left() - tableWidth, wanted.left(), wanted.right()));
    return margins;
}
