/*
 * Draws a sidebar button as a rounded fill, a tinted icon and, when expanded, an elided label, and
 * fades its colours between states. Selection and hover changes both go through restyle, which
 * fades from the look shown now to targetLook over fadeMs. Each animation frame blends the two
 * looks, and the finish snaps to the target. The expanded state only changes the size hint and
 * what paintEvent draws.
 */
#include "view/main/sidebar_item.h"

#include "framework/curves.h"
#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <utility>

namespace {

constexpr int sidePadding = 16;
constexpr int verticalPadding = 14;
constexpr int labelGap = 14;
constexpr qreal itemLabelSize = 14;
constexpr qreal itemRadius = 12;

} // namespace

SidebarItem::SidebarItem(const QIcon &icon, const QString &label, bool isDestructive, std::function<void()> onTap,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_isDestructive(isDestructive)
    , m_fade(new QVariantAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The height stays fixed at the size hint's height, and the sidebar's layout decides the
    // width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starting on the target look gives the first restyle a real look to fade from.
    m_shown = targetLook();
    m_from = m_shown;
    m_fade->setDuration(fadeMs);
    m_fade->setEasingCurve(Curves::easeInOut());
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        // The target is re-read every frame, so the fade always ends on the current selected and
        // hovered state.
        const Look to = targetLook();
        m_shown.background = blend(m_from.background, to.background, t);
        m_shown.icon = blend(m_from.icon, to.icon, t);
        m_shown.label = blend(m_from.label, to.label, t);
        // The weight is not blended; it switches on the first frame, for example from 500 to 600
        // when the item is selected.
        m_shown.labelWeight = to.labelWeight;
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // Ends exactly on the target look, whatever value the last frame had.
        m_shown = targetLook();
        update();
    });
    // Without a callback, clicked is still emitted but the item itself does nothing.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

SidebarItem::Look SidebarItem::lookFor(bool selected, bool hovered, bool destructive)
{
    // Destructive items use red instead of light blue for the active icon.
    const QColor accent = destructive ? MainViewStyle::destructiveRed : MainViewStyle::lightBlue;
    // Selected wins over hovered, so a selected item that is also hovered keeps the 0.15
    // background and weight 600.
    if (selected)
        return {withOpacity(Qt::white, 0.15), accent, Qt::white, 600};
    if (hovered)
        return {withOpacity(Qt::white, 0.08), accent, Qt::white, 500};
    // Idle: no background, with the icon and label in translucent white.
    return {Qt::transparent, withOpacity(Qt::white, 0.6), withOpacity(Qt::white, 0.7), 500};
}

SidebarItem::Look SidebarItem::targetLook() const
{
    return lookFor(m_isSelected, m_isHovered, m_isDestructive);
}

void SidebarItem::setSelected(bool selected)
{
    // Unchanged values return early, so repeated calls neither restart the fade nor repaint.
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    restyle();
}

void SidebarItem::setExpanded(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    // The width of sizeHint depends on this flag, so the layout must ask again.
    updateGeometry();
    update();
}

void SidebarItem::restyle()
{
    // Stopping first makes m_from the colours shown at this instant, even mid-fade.
    m_fade->stop();
    // Only a shown item fades: it appears in its look at once.
    if (!isVisible()) {
        m_shown = targetLook();
        update();
        return;
    }
    m_from = m_shown;
    // There is nothing to fade, for example when a selected item gains or loses hover, because the
    // selected look ignores hover.
    if (m_from == targetLook()) {
        update();
        return;
    }
    m_fade->start();
}

QSize SidebarItem::sizeHint() const
{
    // Both forms are 14 + 22 + 14 = 50 pixels high.
    const int height = verticalPadding * 2 + iconSize;
    if (!m_isExpanded)
        return QSize(iconSize, height);
    // Measured at weight 600, the heaviest look, so a selected label is not cut short by the hint.
    const QFontMetrics metrics(TextMontserrat::montserrat(itemLabelSize, 600));
    // For example, a label 80 wide gives a width of 16 * 2 + 22 + 14 + 80 = 148.
    return QSize(sidePadding * 2 + iconSize + labelGap + metrics.horizontalAdvance(text()), height);
}

QSize SidebarItem::minimumSizeHint() const
{
    // The item is never narrower than the icon, so a layout may squeeze the label but not the
    // icon.
    return QSize(iconSize, verticalPadding * 2 + iconSize);
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), itemRadius, itemRadius);
    painter.fillPath(shape, m_shown.background);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), itemRadius, MainViewStyle::navy);

    // Collapsed, the icon is centred; a 60-wide item puts it at x 19.
    const int iconX = m_isExpanded ? sidePadding : (width() - iconSize) / 2;
    const int iconY = (height() - iconSize) / 2;
    painter.drawPixmap(iconX, iconY, tintedPixmap(m_icon, m_shown.icon, iconSize, devicePixelRatioF()));
    if (!m_isExpanded)
        return;

    const QFont font = TextMontserrat::montserrat(itemLabelSize, m_shown.labelWeight);
    const int labelX = iconX + iconSize + labelGap;
    // qMax keeps the box from going negative when the item is narrower than its icon and padding;
    // the label is elided to the box.
    const QRect labelBox(labelX, 0, qMax(0, width() - labelX - sidePadding), height());
    painter.setFont(font);
    painter.setPen(m_shown.label);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, labelBox.width()));
}

void SidebarItem::enterEvent(QEnterEvent *event)
{
    // The flag is set before restyle reads it through targetLook.
    m_isHovered = true;
    restyle();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    restyle();
    QAbstractButton::leaveEvent(event);
}
