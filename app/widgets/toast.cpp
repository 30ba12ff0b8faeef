#include "widgets/toast.h"

#include "framework/curves.h"
#include "framework/overlay_host.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int edgeMargin = 16;
constexpr int toastIconSize = 24;
constexpr int toastIconGap = 12;
constexpr int sidePadding = 16;
constexpr int verticalPadding = 10;
constexpr int lineGap = 2;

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
} // namespace

Toast *Toast::present(const ToastContent &content, const QWidget *context)
{
    OverlayHost *layer = OverlayHost::of(context);
    if (!layer)
        return nullptr;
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
    if (auto *host = qobject_cast<OverlayHost *>(layer))
        connect(host, &OverlayHost::resized, this, &Toast::followLayer);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &y) {
        move(restingGeometry().x(), y.toInt());
    });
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

    const QRectF messageBounds =
        m_content.wrapMessage
            ? messageMetrics.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, m_content.message)
            : QRectF(0, 0, area.width(), messageMetrics.height());
    const qreal blockHeight = titleMetrics.height() + lineGap + messageBounds.height();
    qreal y = area.top() + (area.height() - blockHeight) / 2;

    painter.setPen(m_content.textColor);
    painter.setFont(title);
    painter.drawText(QRectF(area.left(), y, area.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_content.title, Qt::ElideRight, area.width()));
    y += titleMetrics.height() + lineGap;

    painter.setFont(message);
    const QRectF messageRect(area.left(), y, area.width(), messageBounds.height());
    if (m_content.wrapMessage)
        painter.drawText(messageRect, Qt::AlignLeft | Qt::TextWordWrap, m_content.message);
    else
        painter.drawText(messageRect, Qt::AlignLeft | Qt::AlignVCenter,
                         messageMetrics.elidedText(m_content.message, Qt::ElideRight, area.width()));
}

void Toast::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void Toast::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dismiss();
}

QSize Toast::boxSize() const
{
    if (m_content.height > 0 && !m_content.wrapMessage)
        return QSize(m_content.width, m_content.height);
    const QRectF area = QRectF(0, 0, m_content.width, 0)
                            .adjusted(sidePadding + (m_content.icon.isNull() ? 0 : toastIconSize + toastIconGap), 0,
                                      -sidePadding, 0);
    const QFontMetricsF titleMetrics(titleFont(this));
    const QFontMetricsF messageMetrics(messageFont(this));
    const qreal messageHeight =
        messageMetrics.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, m_content.message).height();
    const int height = int(std::ceil(2 * verticalPadding + titleMetrics.height() + lineGap + messageHeight));
    return QSize(m_content.width, qMax(height, m_content.height > 0 ? m_content.height : 64));
}

QRectF Toast::textArea() const
{
    const qreal left = m_content.icon.isNull() ? 0 : sidePadding + toastIconSize + toastIconGap;
    const qreal right = m_content.icon.isNull() ? 0 : sidePadding;
    return QRectF(rect()).adjusted(left, verticalPadding, -right, -verticalPadding);
}

void Toast::slideIn()
{
    const QRect resting = restingGeometry();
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
    if (m_slide->state() == QAbstractAnimation::Running)
        m_slide->setEndValue(resting.y());
    else
        move(resting.topLeft());
}
