/*
 * Shares hover tracking among the kit's buttons: hover events drive a fade, and each of its steps
 * repaints the button.
 */
#include "view/details/kit/kit_button.h"

#include <QEvent>

KitButton::KitButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse tap never gives focus and the focus ring shows only for keyboard
    // use.
    setFocusPolicy(Qt::TabFocus);
    connect(&m_hover, &KitFade::changed, this, [this] { update(); });
}

bool KitButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter)
        m_hover.setOn(true);
    else if (event->type() == QEvent::HoverLeave)
        m_hover.setOn(false);
    return QAbstractButton::event(event);
}
