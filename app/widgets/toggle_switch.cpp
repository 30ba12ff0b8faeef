/*
 * A QAbstractButton drawn as a pill-shaped switch whose white thumb sits on the right and grows
 * when on. A click does not change the state itself. It emits toggleRequested with the opposite
 * value, and the owner must call setOn to move the thumb.
 */
#include "widgets/toggle_switch.h"

#include "widgets/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The switch at scale 1.
constexpr qreal trackWidth = 52;
constexpr qreal trackHeight = 32;
constexpr qreal thumbOn = 24;
constexpr qreal thumbOff = 16;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed to the scaled track; setScale refreshes it.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { emit toggleRequested(!m_on); });
}

void ToggleSwitch::setOn(bool on)
{
    m_on = on;
    update();
}

void ToggleSwitch::setTrackColor(const QColor &color)
{
    m_track = color;
    update();
}

void ToggleSwitch::setScale(qreal scale)
{
    m_scale = scale;
    setFixedSize(sizeHint());
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    // Rounded up so a fractional scale never clips the track: scale 1.1 gives 58 × 36.
    return QSize(qCeil(trackWidth * m_scale), qCeil(trackHeight * m_scale));
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, trackWidth * m_scale, trackHeight * m_scale);
    QPainterPath shape;
    shape.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(shape, m_track);

    const qreal thumb = (m_on ? thumbOn : thumbOff) * m_scale;
    const qreal centreY = track.height() / 2;
    // The thumb centre sits half the track height in from its end, so either thumb size stays
    // centred in the track's rounded end.
    const qreal centreX = m_on ? track.width() - centreY : centreY;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(centreX, centreY), thumb / 2, thumb / 2);
    // The ring shows only with focus, which this widget takes by Tab alone.
    if (hasFocus())
        FocusRing::paint(painter, track, track.height() / 2, m_track);
}
