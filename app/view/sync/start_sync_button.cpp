/*
 * Paints the start button by hand, blending between the disabled and ready looks by the
 * animation's progress p, from 0 to 1. setReady switches the enabled state and cursor at once and
 * hands the change of look to the ToggleAnimation, whose changed signal triggers a repaint. The
 * widget is larger than the visible button by the shadow's reach on every side, and paintEvent
 * draws the button in the box inset by that reach.
 */
#include "view/sync/start_sync_button.h"

#include "utils/colors.h"
#include "view/sync/toggle_animation.h"
#include "widgets/card_shadow.h"
#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int buttonWidth = 280;
constexpr int buttonHeight = 56;
constexpr int shadowBlur = 12;
constexpr qreal shadowOffset = 6;
constexpr qreal buttonRadius = 14;
constexpr int buttonSymbolSize = 22;
constexpr int buttonIconGap = 10;
} // namespace

StartSyncButton::StartSyncButton(const QIcon &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_ready(new ToggleAnimation(false, this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Not focused by a click: the button turns disabled as it starts a
    // sync, and the focus moving on would scroll the tab away from it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Starts disabled, in the grey look, until setReady(true) is called.
    setEnabled(false);
    connect(m_ready, &ToggleAnimation::changed, this, qOverload<>(&QWidget::update));
}

void StartSyncButton::setReady(bool ready)
{
    setEnabled(ready);
    setCursor(ready ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_ready->setOn(ready, isVisible());
}

int StartSyncButton::shadowReach()
{
    return CardShadow::reach(shadowBlur, shadowOffset);
}

QSize StartSyncButton::sizeHint() const
{
    const int reach = shadowReach();
    // The shadow margin on each side is added to the 280 × 56 button.
    return QSize(buttonWidth + 2 * reach, buttonHeight + 2 * reach);
}

void StartSyncButton::paintEvent(QPaintEvent *)
{
    const qreal p = m_ready->progress();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int reach = shadowReach();
    const QRectF box = QRectF(rect()).adjusted(reach, reach, -reach, -reach);
    // The shadow fades in with p, up to 0.25 opacity when fully ready.
    if (p > 0)
        CardShadow::paint(painter, box, buttonRadius, shadowBlur, 0.25 * p, shadowOffset);
    QPainterPath shape;
    shape.addRoundedRect(box, buttonRadius, buttonRadius);
    painter.fillPath(shape, blend(PanelStyle::disabledFill, PanelStyle::dark, p));
    // A light overlay shows the press only while the button accepts clicks.
    if (isEnabled() && isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 30));
    if (hasFocus())
        FocusRing::paint(painter, box, buttonRadius, blend(PanelStyle::disabledFill, PanelStyle::dark, p));

    const QColor content = blend(PanelStyle::lightGrey, Qt::white, p);
    const QFont font = PanelStyle::inter(16, 600);
    const QFontMetrics metrics(font);
    const int contentWidth = buttonSymbolSize + buttonIconGap + metrics.horizontalAdvance(text());
    // Icon and label are centred as one group. A label 88 px wide makes the group 22 + 10 + 88 =
    // 120 px, starting 60 px left of centre, with the label 32 px further right.
    const qreal x = box.center().x() - contentWidth / 2.0;
    painter.drawPixmap(QPointF(x, box.center().y() - buttonSymbolSize / 2.0),
                       tintedPixmap(m_icon, content, buttonSymbolSize, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(content);
    painter.drawText(QRectF(x + buttonSymbolSize + buttonIconGap, box.top(), contentWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}
