/*
 * A fixed-width white rounded box with no border. Subclasses add their content through column(), a
 * QVBoxLayout with 24 px margins and 12 px spacing.
 */
#include "view/home/home_dialog_box.h"

#include <QPainter>
#include <QVBoxLayout>

HomeDialogBox::HomeDialogBox(int width, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_column(new QVBoxLayout(this))
{
    setFixedWidth(width);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(12);
}

void HomeDialogBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
