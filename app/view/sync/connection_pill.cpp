/*
 * Paints a fixed-size pill with a dot and a label, both derived from one bool. text() feeds both
 * the size hint and the painted label, so a change of state must update the geometry as well as
 * repaint.
 */
#include "view/sync/connection_pill.h"

#include "widgets/panel_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int dot = 8;
constexpr int pillPadding = 12;
constexpr int pillGap = 8;
constexpr int pillHeight = 30;
} // namespace

ConnectionPill::ConnectionPill(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ConnectionPill::setConnected(bool connected)
{
    // An unchanged value returns early and avoids a needless relayout.
    if (connected == m_connected)
        return;
    m_connected = connected;
    // "Not Connected" is wider than "Connected", so layouts must ask for sizeHint again.
    updateGeometry();
    update();
}

QString ConnectionPill::text() const
{
    return m_connected ? QStringLiteral("Connected") : QStringLiteral("Not Connected");
}

QSize ConnectionPill::sizeHint() const
{
    const QFontMetrics metrics(PanelStyle::inter(13, 600));
    // The width is 2 * 12 + 8 + 8 plus the text's advance, in the same face paintEvent uses.
    return QSize(2 * pillPadding + dot + pillGap + metrics.horizontalAdvance(text()), pillHeight);
}

void ConnectionPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(shape, m_connected ? PanelStyle::tint : PanelStyle::paleTint);
    const QColor color = m_connected ? PanelStyle::dark : PanelStyle::lightGrey;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot is centred vertically: with a height of 30, y = (30 - 8) / 2 = 11.
    painter.drawEllipse(QRectF(pillPadding, (height() - dot) / 2.0, dot, dot));
    painter.setFont(PanelStyle::inter(13, 600));
    painter.setPen(color);
    painter.drawText(QRect(pillPadding + dot + pillGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
