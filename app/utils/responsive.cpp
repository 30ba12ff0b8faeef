/*
 * Judges narrowness by the width of the widget's top-level window; a null widget counts as wide.
 */
#include "utils/responsive.h"

#include <QWidget>

bool Responsive::isMobile(const QWidget *widget)
{
    if (!widget)
        return false;
    return isNarrow(widget->window()->width());
}
