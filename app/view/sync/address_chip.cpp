/*
 * Paints a pill-shaped button holding a phone icon and an address in the monospaced face. sizeHint
 * and paintEvent share the same padding, icon and gap constants, so the width the hint asks for is
 * the width the painted icon and text take.
 */
#include "view/sync/address_chip.h"

#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int addressSymbolSize = 16;
constexpr int addressPadding = 12;
constexpr int addressGap = 8;
constexpr int chipHeight = 34;
} // namespace

AddressChip::AddressChip(const QString &address, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(address);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize AddressChip::sizeHint() const
{
    const QFontMetrics metrics(PanelStyle::mono(13));
    // Worked example: for an address 100 px wide, 2 * 12 + 16 + 8 + 100 + 4 gives a hint of 152 x
    // 34. The extra 4 px leave slack after the text.
    return QSize(2 * addressPadding + addressSymbolSize + addressGap + metrics.horizontalAdvance(text()) + 4, chipHeight);
}

void AddressChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the 1 px outline inside the widget. A radius of half the height
    // makes both ends fully round.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    // While the button is held down, the fill swaps from the tint to the line colour.
    painter.fillPath(shape, isDown() ? PanelStyle::line : PanelStyle::tint);
    painter.setPen(QPen(PanelStyle::line, 1));
    painter.drawPath(shape);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), height() / 2.0, PanelStyle::tint);
    painter.drawPixmap(addressPadding, (height() - addressSymbolSize) / 2,
                       tintedPixmap(PanelStyle::icon(QStringLiteral("phone")), PanelStyle::dark, addressSymbolSize, devicePixelRatioF()));
    painter.setFont(PanelStyle::mono(13));
    painter.setPen(PanelStyle::ink);
    painter.drawText(QRect(addressPadding + addressSymbolSize + addressGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
