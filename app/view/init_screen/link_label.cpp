/*
 * Makes a text label act as a link. It remembers a left-button press and emits clicked() only when
 * the left button is then released inside the label.
 */
#include "view/init_screen/link_label.h"

#include "view/init_screen/account_style.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, qreal size, QWidget *parent)
    : TextMontserrat(text, {.size = size, .color = AccountStyle::brandBlue, .weight = 600}, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Fixed, so the label stays as wide as its text and the stretches around it in a line can hug
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the label, or with another button, or without an earlier left press, emits
    // nothing.
    const bool clickedHere = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (clickedHere)
        emit clicked();
}
