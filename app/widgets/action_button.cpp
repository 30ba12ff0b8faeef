/*
 * A painted push button with an optional icon, a label and colours from a Look. In busy mode a
 * spinning arc replaces the icon. One looping animation from 0 to 360 both defines busy (isBusy is
 * whether it runs) and supplies the arc's angle; each new value triggers a repaint. sizeHint and
 * paintEvent measure the same icon-plus-text content with the same font. When disabled, the button
 * uses fixed grey colours with no outline or press/hover shade.
 */
#include "widgets/action_button.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <utility>

namespace {
constexpr qreal buttonRadius = 10;
constexpr int sidePadding = 18;
constexpr int buttonIconGap = 8;
// One full turn of the busy arc takes 900 ms.
constexpr int spinMs = 900;
// Text measured and text drawn may differ by a pixel; none is cut.
constexpr int textSlack = 4;
const QColor disabledFill{0xE5, 0xE7, 0xEB};
const QColor disabledText{0x9C, 0xA3, 0xAF};

// Shared by sizeHint and paintEvent, so the measured width matches the drawn text.
QFont labelFont(const QWidget *button)
{
    QFont font = button->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

ActionButton::ActionButton(const QString &label, const QIcon &icon, const Look &look, std::function<void()> onTap,
                           QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_look(look)
    , m_spin(new QVariantAnimation(this))
{
    setText(label);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(spinMs);
    // A loop count of -1 repeats until setBusy(false) stops it.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // An empty onTap connects nothing; clicked can still be connected by the caller.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void ActionButton::setLook(const Look &look)
{
    m_look = look;
    update();
}

bool ActionButton::isBusy() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

// The early return keeps a repeated setBusy(true) from restarting the spin. updateGeometry is
// needed because a button without an icon gains an icon slot while busy.
void ActionButton::setBusy(bool busy)
{
    if (busy == isBusy())
        return;
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    updateGeometry();
    update();
}

QSize ActionButton::sizeHint() const
{
    // For example, a button with no icon and text 60 px wide asks for 18*2 + 0 + 60 + 4 = 100 px.
    const bool hasIcon = !m_icon.isNull() || isBusy();
    const int iconPart = hasIcon ? symbolSize + (text().isEmpty() ? 0 : buttonIconGap) : 0;
    const int textWidth = QFontMetrics(labelFont(this)).horizontalAdvance(text());
    return QSize(sidePadding * 2 + iconPart + textWidth + textSlack, buttonHeight);
}

QSize ActionButton::minimumSizeHint() const
{
    // Layouts may not shrink the button below its content.
    return sizeHint();
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QColor fill = enabled ? m_look.fill : disabledFill;
    const QColor textColor = enabled ? m_look.text : disabledText;

    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), buttonRadius, buttonRadius);
    painter.fillPath(shape, fill);
    if (enabled && m_look.outline.alpha() > 0) {
        painter.setPen(QPen(m_look.outline, 1));
        painter.drawPath(shape);
    }
    if (enabled) {
        int shade = 0;
        // Pressing darkens with black at alpha 36, and hovering with a lighter alpha 14, over the
        // fill.
        if (isDown())
            shade = 36;
        else if (underMouse())
            shade = 14;
        if (shade > 0)
            painter.fillPath(shape, QColor(0, 0, 0, shade));
    }
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), buttonRadius, fill);

    const QFont font = labelFont(this);
    const QFontMetrics metrics(font);
    const bool hasIcon = !m_icon.isNull() || isBusy();
    const int iconPart = hasIcon ? symbolSize + (text().isEmpty() ? 0 : buttonIconGap) : 0;
    // Content is capped at the width inside the padding, then centred. For example, a 200 px
    // button with 100 px of content starts it at x = 50.
    const int contentWidth = qMin(width() - 2 * sidePadding, iconPart + metrics.horizontalAdvance(text()));
    int x = (width() - contentWidth) / 2;
    if (hasIcon) {
        const QRect iconBox(x, (height() - symbolSize) / 2, symbolSize, symbolSize);
        if (isBusy()) {
            painter.setPen(QPen(textColor, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt arc angles are in sixteenths of a degree and positive angles turn
            // counter-clockwise, so negating the growing value spins the arc clockwise. The
            // 270-degree sweep leaves a quarter gap.
            painter.drawArc(QRectF(iconBox).adjusted(2, 2, -2, -2), int(-m_spin->currentValue().toReal() * 16), 270 * 16);
        } else {
            painter.drawPixmap(iconBox.topLeft(), tintedPixmap(m_icon, textColor, symbolSize, devicePixelRatioF()));
        }
        x += iconPart;
    }
    painter.setFont(font);
    painter.setPen(textColor);
    // The text box runs from the icon's end to the right padding; text that does not fit is elided
    // with "…".
    const QRect textBox(x, 0, qMax(0, width() - sidePadding - x), height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
}

bool ActionButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    // Hover state and enabled state both change how the button is painted, so each needs a
    // repaint. Hover events arrive only because the constructor sets WA_Hover.
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}
