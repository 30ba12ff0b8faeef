/*
 * Draws a rounded brand-blue button whose label gives way to a spinning white arc while it is
 * busy. setBusy ties the busy flag, the enabled state and a looping animation together. Each value
 * the animation takes triggers a repaint, and paintEvent reads the animation's current value to
 * place the arc.
 */
#include "view/init_screen/busy_button.h"

#include "view/init_screen/account_style.h"
#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr qreal buttonRadius = 12;
constexpr qreal spinnerSize = 20;
constexpr qreal spinnerStroke = 2.5;
constexpr int turnMs = 900;
constexpr qreal dimmedOpacity = 0.6;
} // namespace

BusyButton::BusyButton(const QString &label, int height, QWidget *parent)
    : QAbstractButton(parent)
    , m_spin(new QVariantAnimation(this))
{
    setText(label);
    setFont(TextMontserrat::montserrat(16, 600));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    // One turn takes the value from 0 to 1 in 900 ms; a loop count of -1 repeats it until stop().
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(turnMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool BusyButton::isBusy() const
{
    return m_busy;
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    // Disabling blocks clicks while busy and makes paintEvent dim the button; setBusy(false)
    // enables it again even if it had been disabled for another reason.
    setEnabled(!busy);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

QSize BusyButton::sizeHint() const
{
    // The label's width plus 48 px of padding; the height is the fixed one from the constructor.
    return QSize(fontMetrics().horizontalAdvance(text()) + 48, height());
}

void BusyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any disabled state, busy included, draws everything at 60% opacity.
    if (!isEnabled())
        painter.setOpacity(dimmedOpacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
    painter.fillPath(shape, AccountStyle::brandBlue);
    // A black overlay of alpha 40 while pressed or 16 while hovered; a disabled button gets none.
    if (isEnabled() && (isDown() || underMouse()))
        painter.fillPath(shape, QColor(0, 0, 0, isDown() ? 40 : 16));
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), buttonRadius, AccountStyle::brandBlue);

    if (m_busy) {
        QRectF circle(0, 0, spinnerSize, spinnerSize);
        circle.moveCenter(QRectF(rect()).center());
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. Value 0
        // starts at 90 degrees (top), 0.25 at 0 (right), so the arc turns clockwise; e.g. 0.5
        // gives (90 - 180) * 16 = -1440.
        const int start = int((90 - m_spin->currentValue().toReal() * 360) * 16);
        painter.setPen(QPen(Qt::white, spinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // A span of -270 degrees draws three quarters of the circle clockwise, inset by half the
        // stroke so the line stays within the 20 px circle.
        painter.drawArc(circle.adjusted(spinnerStroke / 2, spinnerStroke / 2, -spinnerStroke / 2, -spinnerStroke / 2),
                        start, -270 * 16);
        // A busy button shows only the spinner, never its label.
        return;
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
