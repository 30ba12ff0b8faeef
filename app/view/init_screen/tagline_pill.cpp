/*
 * Sizes itself to its text in Montserrat weight 500 plus fixed padding. It paints a brand-blue
 * rounded pill with the text centred in white. setTextSize changes the font and asks the layout to
 * measure again.
 */
#include "view/init_screen/tagline_pill.h"

#include "view/init_screen/account_style.h"
#include "widgets/text_montserrat.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int paddingX = 12;
constexpr int paddingY = 6;
constexpr qreal pillRadius = 20;
} // namespace

TaglinePill::TaglinePill(const QString &text, qreal textSize, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTextSize(textSize);
}

qreal TaglinePill::textSize() const
{
    return font().pixelSize();
}

void TaglinePill::setTextSize(qreal size)
{
    setFont(TextMontserrat::montserrat(size, 500));
    // updateGeometry makes the layout query sizeHint again, since the pill's size follows the
    // font.
    updateGeometry();
    update();
}

QSize TaglinePill::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // With padding 12 and 6, text 80.3 wide and 16.2 high gives 81+24 by 17+12, that is 105×29.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * paddingX,
                 int(std::ceil(metrics.height())) + 2 * paddingY);
}

QSize TaglinePill::minimumSizeHint() const
{
    // Equal to sizeHint, so with the Fixed policy the pill is never squeezed below its text.
    return sizeHint();
}

void TaglinePill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pillRadius beyond half the height rounds the ends fully.
    const qreal r = qMin(pillRadius, height() / 2.0);
    shape.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(shape, AccountStyle::brandBlue);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
