/*
 * Shows a rounded notification box in a window's overlay layer. present() finds the OverlayHost
 * for the context and adds the toast there. It then starts an animation that slides the toast up
 * from the layer's bottom edge to a resting spot, centred, 16 px above that edge. boxSize measures
 * the title and message, wrapping the message when asked, and paintEvent repeats the same
 * measuring to place the text. A single-shot timer and a left-click release both end in dismiss,
 * which hides the toast and deletes it later.
 */
#include "widgets/toast.h"

#include "framework/curves.h"
#include "framework/overlay_host.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <optional>

namespace {
constexpr int edgeMargin = 16;
constexpr int toastIconSize = 24;
constexpr int toastIconGap = 12;
constexpr int sidePadding = 16;
constexpr int verticalPadding = 10;
constexpr int lineGap = 2;

// Shared by all toasts and read as each toast is built and slid in, so setTimings affects only
// toasts created afterwards.
Toast::Timings currentTimings;

QFont titleFont(const QWidget *w)
{
    QFont f = w->font();
    f.setPixelSize(16);
    f.setWeight(QFont::Medium);
    return f;
}

QFont messageFont(const QWidget *w)
{
    QFont f = w->font();
    f.setPixelSize(14);
    f.setWeight(QFont::Normal);
    return f;
}

// The lines of a message that does not fit on one: leading spaces indent
// the first line only, so they become an inset that every line keeps on
// both sides, and a word wider than a line breaks inside it rather than
// running over the box's edge.
class WrappedMessage {
public:
    WrappedMessage(const QString &message, const QFont &font, qreal areaWidth)
    {
        // Leading spaces are measured in the message font and become an inset on both sides. It is
        // capped at a quarter of the area, so a 200 px area has at most 50 px.
        qsizetype indent = 0;
        while (indent < message.size() && message.at(indent) == QLatin1Char(' '))
            ++indent;
        inset = qMin(QFontMetricsF(font).horizontalAdvance(message.left(indent)), areaWidth / 4);
        // The spaces themselves are dropped, since the inset replaces them.
        m_layout.setText(message.mid(indent));
        m_layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // Each line gets the area width minus both insets and is stacked below the one before.
            // height thus ends as the sum of the line heights.
            line.setLineWidth(areaWidth - 2 * inset);
            line.setPosition(QPointF(inset, height));
            height += line.height();
        }
        m_layout.endLayout();
    }

    void draw(QPainter &painter, const QPointF &topLeft) const { m_layout.draw(&painter, topLeft); }

    qreal inset = 0;
    qreal height = 0;

private:
    QTextLayout m_layout;
};

bool fitsOneLine(const QString &message, const QFont &font, qreal areaWidth)
{
    // Measured on the whole message, leading spaces included. A message that fits is drawn on one
    // line with no inset.
    return QFontMetricsF(font).horizontalAdvance(message) <= areaWidth;
}
} // namespace

Toast *Toast::present(const ToastContent &content, const QWidget *context)
{
    OverlayHost *layer = OverlayHost::of(context);
    if (!layer)
        return nullptr;
    // Parented to the layer at construction, so restingGeometry and the resize connection have a
    // parent to measure.
    auto *toast = new Toast(content, layer);
    layer->add(toast);
    toast->slideIn();
    return toast;
}

Toast::Timings Toast::timings()
{
    return currentTimings;
}

void Toast::setTimings(const Timings &timings)
{
    currentTimings = timings;
}

Toast::Toast(const ToastContent &content, QWidget *layer)
    : QWidget(layer)
    , m_content(content)
    , m_slide(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    resize(boxSize());
    // Only an OverlayHost parent reports resizes.
    if (auto *host = qobject_cast<OverlayHost *>(layer))
        connect(host, &OverlayHost::resized, this, &Toast::followLayer);
    // The animation drives only y; x is recomputed at each step, so a layer resized mid-slide
    // keeps the toast centred.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &y) {
        move(restingGeometry().x(), y.toInt());
    });
    // The lifetime counts from creation, so it includes the slide-in: with the defaults, the toast
    // rests for 1.5 of its 3 seconds.
    QTimer::singleShot(currentTimings.lifetimeMs, this, &Toast::dismiss);
}

const ToastContent &Toast::content() const
{
    return m_content;
}

QRect Toast::restingGeometry() const
{
    const QSize size = boxSize();
    const QWidget *layer = parentWidget();
    const int x = (layer->width() - size.width()) / 2;
    const int y = layer->height() - edgeMargin - size.height();
    return QRect(QPoint(x, y), size);
}

void Toast::dismiss()
{
    // The flag makes a second call, from the timer or a later click, do nothing.
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    deleteLater();
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The radius is capped at half the shorter side, so a large radius gives a pill rather than a
    // distorted path.
    const qreal r = qMin(m_content.radius, qMin(width(), height()) / 2.0);
    shape.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(shape, m_content.fill);

    if (!m_content.icon.isNull()) {
        m_content.icon.paint(&painter, QRect(sidePadding, (height() - toastIconSize) / 2, toastIconSize, toastIconSize));
    }

    const QRectF area = textArea();
    const QFont title = titleFont(this);
    const QFont message = messageFont(this);
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF messageMetrics(message);

    std::optional<WrappedMessage> lines;
    // This must make the same wrap choice as boxSize, or the text would not match the measured box
    // height.
    if (m_content.wrapMessage && !fitsOneLine(m_content.message, message, area.width()))
        lines.emplace(m_content.message, message, area.width());
    const qreal messageHeight = lines ? lines->height : messageMetrics.height();
    const qreal blockHeight = titleMetrics.height() + lineGap + messageHeight;
    // The title and message block is centred vertically in the text area.
    qreal y = area.top() + (area.height() - blockHeight) / 2;

    painter.setPen(m_content.textColor);
    painter.setFont(title);
    painter.drawText(QRectF(area.left(), y, area.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_content.title, Qt::ElideRight, area.width()));
    y += titleMetrics.height() + lineGap;

    painter.setFont(message);
    if (lines)
        lines->draw(painter, QPointF(area.left(), y));
    else
        painter.drawText(QRectF(area.left(), y, area.width(), messageHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         messageMetrics.elidedText(m_content.message, Qt::ElideRight, area.width()));
}

void Toast::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching widgets below and lets this widget receive the
    // release.
    event->accept();
}

void Toast::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Dismisses only on a release inside the box, so dragging off cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dismiss();
}

QSize Toast::boxSize() const
{
    // A set height is used as is only without wrapping; a wrapping toast is always measured.
    if (m_content.height > 0 && !m_content.wrapMessage)
        return QSize(m_content.width, m_content.height);
    const QMarginsF margins = textMargins();
    // The text width is the box width minus the icon margins. For a 360 px box with an icon: 360 −
    // 52 − 16 = 292.
    const qreal areaWidth = m_content.width - margins.left() - margins.right();
    const QFont message = messageFont(this);
    const qreal messageHeight = fitsOneLine(m_content.message, message, areaWidth)
                                    ? QFontMetricsF(message).height()
                                    : WrappedMessage(m_content.message, message, areaWidth).height;
    const int height =
        int(std::ceil(2 * verticalPadding + QFontMetricsF(titleFont(this)).height() + lineGap + messageHeight));
    // The box never falls below the set height, or below 64 px when the height is 0.
    return QSize(m_content.width, qMax(height, m_content.height > 0 ? m_content.height : 64));
}

QMarginsF Toast::textMargins() const
{
    // Without an icon, the text spans the full width with no side padding.
    const qreal left = m_content.icon.isNull() ? 0 : sidePadding + toastIconSize + toastIconGap;
    const qreal right = m_content.icon.isNull() ? 0 : sidePadding;
    return QMarginsF(left, verticalPadding, right, verticalPadding);
}

QRectF Toast::textArea() const
{
    return QRectF(rect()).marginsRemoved(textMargins());
}

void Toast::slideIn()
{
    const QRect resting = restingGeometry();
    // Starts at the layer's bottom edge, so it rises into view.
    move(resting.x(), parentWidget()->height());
    m_slide->setDuration(currentTimings.slideInMs);
    m_slide->setEasingCurve(Curves::ease());
    m_slide->setStartValue(parentWidget()->height());
    m_slide->setEndValue(resting.y());
    m_slide->start();
}

void Toast::followLayer()
{
    const QRect resting = restingGeometry();
    // While sliding, only the target moves, so the toast ends at its new resting place instead of
    // jumping.
    if (m_slide->state() == QAbstractAnimation::Running)
        m_slide->setEndValue(resting.y());
    else
        move(resting.topLeft());
}
