/*
 * Paints a fixed-size clickable tile by hand: a rounded card, an icon in a square badge, a
 * one-line title and up to two subtitle lines. The destructive flag switches the ground, border,
 * badge, icon and title from the neutral palette to red. Press and hover are drawn as translucent
 * dark overlays on the card, and event() repaints on hover enter and leave so the overlay comes
 * and goes. The click action is connected once in the constructor, and setTitle updates the
 * painted text and the accessible name together.
 */
#include "view/settings/quick_action_tile.h"

#include "widgets/elided_lines.h"
#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {
constexpr int tileHeight = 150;
constexpr int padding = 16;
constexpr int badge = 40;
constexpr int symbol = 22;
constexpr qreal radius = 14;
} // namespace

QuickActionTile::QuickActionTile(const QIcon &icon, const QString &title, const QString &subtitle, bool destructive,
                                 std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_destructive(destructive)
{
    // Without WA_Hover the widget gets no HoverEnter or HoverLeave events, so event() would never
    // repaint the hover overlay.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click does not give the tile focus, so the focus ring appears
    // through keyboard navigation.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(tileWidth, tileHeight);
    setAccessibleName(title);
    // An empty action leaves a tile that clicks but does nothing.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void QuickActionTile::setTitle(const QString &title)
{
    m_title = title;
    setAccessibleName(title);
    update();
}

QSize QuickActionTile::sizeHint() const
{
    return QSize(tileWidth, tileHeight);
}

void QuickActionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = m_destructive ? PanelStyle::redTint : PanelStyle::paleTint;
    const QColor accent = m_destructive ? PanelStyle::red : PanelStyle::dark;
    QPainterPath shape;
    // Insetting by half a pixel puts the 1 px border on whole pixels, so it is not clipped at the
    // widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, ground);
    painter.setPen(QPen(m_destructive ? withOpacity(PanelStyle::red, 0.2) : PanelStyle::line, 1));
    painter.drawPath(shape);
    // Pressed wins over hover. The overlays, alpha 24 and 8 out of 255, darken whichever ground is
    // in use.
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 24));
    else if (underMouse())
        painter.fillPath(shape, QColor(0, 0, 0, 8));
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), radius, ground);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(padding, padding, badge, badge), 12, 12);
    painter.fillPath(tile, m_destructive ? withOpacity(PanelStyle::red, 0.12) : PanelStyle::tint);
    // The 22 px symbol is centred in the 40 px badge, at 16 + (40 - 22) / 2 = 25 px from the top
    // left.
    painter.drawPixmap(padding + (badge - symbol) / 2, padding + (badge - symbol) / 2,
                       tintedPixmap(m_icon, accent, symbol, devicePixelRatioF()));

    const int textWidth = width() - 2 * padding;
    const QFont titleFont = PanelStyle::inter(15, 600);
    const QFontMetrics titleMetrics(titleFont);
    // The title starts 14 px below the badge: 16 + 40 + 14 = 70 px from the top.
    int y = padding + badge + 14;
    painter.setFont(titleFont);
    painter.setPen(m_destructive ? PanelStyle::red : PanelStyle::ink);
    painter.drawText(QRect(padding, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    y += titleMetrics.height() + 4;
    const QFont subtitleFont = PanelStyle::inter(12);
    const QFontMetrics subtitleMetrics(subtitleFont);
    painter.setFont(subtitleFont);
    painter.setPen(PanelStyle::grey);
    // elidedLines is given a limit of 2 and the text width, so a long subtitle never runs past the
    // tile's 150 px height.
    for (const QString &line : elidedLines(m_subtitle, subtitleFont, textWidth, 2)) {
        painter.drawText(QRect(padding, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += subtitleMetrics.lineSpacing();
    }
}

bool QuickActionTile::event(QEvent *event)
{
    // Hover changes only what underMouse reports, so without this update the overlay would wait
    // for some other repaint.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}
