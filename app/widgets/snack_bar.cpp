/*
 * Each window's top layer gets one SnackBarQueue, made on the first show(). Requests wait there;
 * when no bar is shown, the queue makes the next one in the layer and schedules its deletion after
 * its duration, and that bar's destruction brings on the next. A bar sits along the bottom of the
 * layer, follows the layer's resizes, and paints its fill, icon and elided text by kind.
 */
#include "widgets/snack_bar.h"

#include "framework/overlay_host.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <deque>

namespace {
constexpr int barMargin = 16;
constexpr int barRadius = 12;
constexpr int barPadding = 16;
constexpr int barIconSize = 20;
constexpr int barIconGap = 12;
constexpr int barHeight = 48;

// The bars waiting in one window; lives in that window's top layer.
class SnackBarQueue : public QObject {
public:
    struct Entry {
        QString text;
        SnackBar::Kind kind;
        int durationMs;
    };

    // The queue of `layer`, or nothing. Looked up by its C++ type: the queue
    // has no meta-object of its own, so a search by meta-object would take
    // any child of the layer (a toast, a bar) for it.
    static SnackBarQueue *find(const OverlayHost *layer)
    {
        // Only direct children of the layer are searched; the queue is always made with the layer
        // as its parent.
        for (QObject *child : layer->children()) {
            if (auto *queue = dynamic_cast<SnackBarQueue *>(child))
                return queue;
        }
        return nullptr;
    }

    static SnackBarQueue *of(OverlayHost *layer)
    {
        if (SnackBarQueue *queue = find(layer))
            return queue;
        return new SnackBarQueue(layer);
    }

    void enqueue(Entry entry)
    {
        m_waiting.push_back(std::move(entry));
        // While a bar is shown, the entry only waits: that bar's destruction calls showNext.
        if (!m_shown)
            showNext();
    }

    SnackBar *shown() const { return m_shown; }

private:
    explicit SnackBarQueue(OverlayHost *layer)
        : QObject(layer)
    {
    }

    void showNext()
    {
        if (m_waiting.empty())
            return;
        // Copied before pop_front, which destroys the front entry.
        const Entry entry = m_waiting.front();
        m_waiting.pop_front();
        auto *layer = static_cast<OverlayHost *>(parent());
        m_shown = new SnackBar(entry.text, entry.kind, layer);
        layer->add(m_shown);
        // Any deletion of the bar, not only the timer's, clears m_shown and shows the next entry.
        connect(m_shown, &QObject::destroyed, this, [this] {
            m_shown = nullptr;
            showNext();
        });
        // The bar is the timer's context, so the timer is dropped if the bar goes first;
        // deleteLater keeps the destruction out of the timer's own call.
        QTimer::singleShot(entry.durationMs, m_shown, [bar = m_shown] { bar->deleteLater(); });
    }

    std::deque<Entry> m_waiting;
    QPointer<SnackBar> m_shown;
};

QFont textFont(const QWidget *w)
{
    QFont f = w->font();
    f.setPixelSize(14);
    return f;
}
} // namespace

void SnackBar::show(const QWidget *context, const QString &text, Kind kind, int durationMs)
{
    OverlayHost *layer = OverlayHost::of(context);
    if (!layer)
        return;
    SnackBarQueue::of(layer)->enqueue({text, kind, durationMs});
}

SnackBar *SnackBar::current(const QWidget *context)
{
    OverlayHost *layer = OverlayHost::of(context);
    if (!layer)
        return nullptr;
    SnackBarQueue *queue = SnackBarQueue::find(layer);
    return queue ? queue->shown() : nullptr;
}

SnackBar::SnackBar(const QString &text, Kind kind, QWidget *layer)
    : QWidget(layer)
    , m_text(text)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto *host = qobject_cast<OverlayHost *>(layer))
        connect(host, &OverlayHost::resized, this, &SnackBar::place);
    place();
}

QString SnackBar::text() const
{
    return m_text;
}

SnackBar::Kind SnackBar::kind() const
{
    return m_kind;
}

void SnackBar::place()
{
    const QWidget *layer = parentWidget();
    // Example: a layer 400 by 300 gives a bar at x 16, y 236, 368 wide and 48 high; a layer
    // narrower than 32 gives width 0.
    setGeometry(barMargin, layer->height() - barMargin - barHeight, qMax(0, layer->width() - 2 * barMargin), barHeight);
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), barRadius, barRadius);
    // Success and failure each have their own fill; neutral takes the third.
    const QColor fill = m_kind == Kind::success ? QColor(0x10, 0xB9, 0x81)
        : m_kind == Kind::failure               ? QColor(0xEF, 0x44, 0x44)
                                                : QColor(0x1F, 0x29, 0x37);
    painter.fillPath(shape, fill);

    // Only failure gets the error icon; success and neutral share the check.
    const QIcon icon(m_kind == Kind::failure ? QStringLiteral(":/widgets/icons/snack_error.svg")
                                             : QStringLiteral(":/widgets/icons/snack_check.svg"));
    icon.paint(&painter, QRect(barPadding, (height() - barIconSize) / 2, barIconSize, barIconSize));

    const QFont font = textFont(this);
    const QRect textRect = rect().adjusted(barPadding + barIconSize + barIconGap, 0, -barPadding, 0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Text too long for the space after the icon is cut with an ellipsis at the right.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_text, Qt::ElideRight, textRect.width()));
}
