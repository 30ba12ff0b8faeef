/*
 * Paints a sidebar entry as a custom button. The look blends between unselected and selected
 * according to the ToggleAnimation's progress p, from 0 to 1. Its changed signal triggers a
 * repaint on every animation step. event() repaints on hover changes, because the hover shade is
 * part of the same paint.
 */
#include "view/sync/sync_sidebar_item.h"

#include "utils/colors.h"
#include "view/sync/toggle_animation.h"
#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Layout constants in pixels for paintEvent(): corner radius, inner padding, icon tile, icon
// glyph, gap before the text, and chevron.
constexpr qreal itemRadius = 14;
constexpr int itemPadding = 14;
constexpr int tileSize = 44;
constexpr int itemSymbolSize = 22;
constexpr int textGap = 14;
constexpr int chevronSize = 20;
} // namespace

SyncSidebarItem::SyncSidebarItem(const QIcon &icon, const QString &title, const QString &subtitle, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_subtitle(subtitle)
    , m_selection(new ToggleAnimation(false, this))
{
    setText(title);
    // Without WA_Hover the widget receives no HoverEnter or HoverLeave events, and the hover shade
    // would not update.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_selection, &ToggleAnimation::changed, this, qOverload<>(&QWidget::update));
}

bool SyncSidebarItem::isSelected() const
{
    return m_selection->isOn();
}

void SyncSidebarItem::setSelected(bool selected)
{
    // Animates only when visible; a hidden item takes its final look at once.
    m_selection->setOn(selected, isVisible());
}

QSize SyncSidebarItem::sizeHint() const
{
    // 240 is the preferred width; the Expanding policy lets the layout stretch it.
    return QSize(240, itemHeight);
}

void SyncSidebarItem::paintEvent(QPaintEvent *)
{
    const qreal p = m_selection->progress();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset centres the 1 px border on whole pixels, so it is not drawn across two
    // of them.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, itemRadius, itemRadius);
    // Blending from a fully transparent tint means an unselected item has no fill, and the fill
    // fades in as p rises.
    painter.fillPath(shape, blend(withOpacity(PanelStyle::tint, 0), PanelStyle::tint, p));
    // The faint hover shade is skipped once the item is fully selected.
    if (underMouse() && p < 1)
        painter.fillPath(shape, QColor(0, 0, 0, 8));
    painter.setPen(QPen(blend(withOpacity(PanelStyle::line, 0), PanelStyle::line, p), 1));
    painter.drawPath(shape);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), itemRadius, Qt::white);

    const QRectF tile(itemPadding, (height() - tileSize) / 2.0, tileSize, tileSize);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 12, 12);
    painter.fillPath(tileShape, blend(PanelStyle::tint, PanelStyle::dark, p));
    const QColor iconColor = blend(PanelStyle::grey, Qt::white, p);
    // The glyph is centred in the tile: with a 72 px item the tile spans y 14 to 58, and the 22 px
    // glyph starts 11 px left of and above its centre.
    painter.drawPixmap(QPointF(tile.center().x() - itemSymbolSize / 2.0, tile.center().y() - itemSymbolSize / 2.0),
                       tintedPixmap(m_icon, iconColor, itemSymbolSize, devicePixelRatioF()));

    const int textX = itemPadding + tileSize + textGap;
    // The text stops 6 px before the chevron's slot. On a 240 px item: textX = 14 + 44 + 14 = 72,
    // textRight = 240 − 14 − 20 − 6 = 200, giving 128 px of text.
    const int textRight = width() - itemPadding - chevronSize - 6;
    const QFont titleFont = PanelStyle::inter(15, 600);
    const QFont subtitleFont = PanelStyle::inter(13);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    // Clamped at 0, so a very narrow item elides the text to nothing instead of passing a negative
    // width.
    const int textWidth = qMax(0, textRight - textX);
    const int blockHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
    // The title, a 2 px gap and the subtitle are centred together as one block.
    const int top = (height() - blockHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(PanelStyle::ink);
    painter.drawText(QRect(textX, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(PanelStyle::grey);
    painter.drawText(QRect(textX, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));

    // The chevron fades in with the selection and is not drawn at all when p is 0.
    if (p > 0) {
        painter.setOpacity(p);
        painter.drawPixmap(width() - itemPadding - chevronSize, (height() - chevronSize) / 2,
                           tintedPixmap(PanelStyle::icon(QStringLiteral("chevron_right")), PanelStyle::dark, chevronSize,
                                        devicePixelRatioF()));
    }
}

bool SyncSidebarItem::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}
