/*
 * Shows the chosen disease in an outlined box and opens a searchable list of diseases beneath it.
 * Opening asks the items callback for the current diseases, hands their titles and the last search
 * text to a DropDownListLayer, and listens to it for a pick, a request to create, a dismissal and
 * changes to the search. m_layer is set exactly while a list is open, and it drives the arrow's
 * direction, the emphasis and toggling. The emphasis animation supplies the border, scale and
 * shadow strength used here; it is active while the list is open or while the box holds keyboard
 * focus.
 */
#include "widgets/custom_drop_down_with_search.h"

#include "widgets/drop_down_list_layer.h"
#include "widgets/emphasis_animation.h"
#include "widgets/outlined_box.h"
#include "widgets/text_montserrat.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {
constexpr int boxHeight = 56;
constexpr int dropDownPadding = 16;
constexpr int arrowSize = 24;
constexpr int listHeight = 240;
const QColor restBorder(0xE0, 0xE0, 0xE0);
const QColor promptColor(0x9E, 0x9E, 0x9E);
} // namespace

CustomDropDownWithSearch::CustomDropDownWithSearch(Items items, std::optional<Disease> selected,
                                                   std::function<void(const Disease &)> onSelected,
                                                   std::function<void()> onCreateNew, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_selected(std::move(selected))
    , m_onSelected(std::move(onSelected))
    , m_onCreateNew(std::move(onCreateNew))
    , m_emphasis(new EmphasisAnimation(restBorder, this))
    , m_shadow(new QGraphicsDropShadowEffect(this))
{
    // The widget height is the height OutlinedBox needs for a 56-pixel box; painting uses
    // restingRect for the box itself.
    setFixedHeight(OutlinedBox::widgetHeightFor(boxHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A click opens the list without taking the focus from a field.
    setFocusPolicy(Qt::TabFocus);
    m_shadow->setBlurRadius(8);
    m_shadow->setOffset(0, 4);
    // The shadow is set up from the animation's resting state, then follows its changed signal.
    setGraphicsEffect(m_shadow);
    connect(m_emphasis, &EmphasisAnimation::changed, this, [this] {
        updateShadow();
        update();
    });
    updateShadow();
}

CustomDropDownWithSearch::~CustomDropDownWithSearch()
{
    // An open list must not outlive the box it reports to.
    if (m_layer) {
        // Disconnecting first keeps a late dismissal from calling back into a box being destroyed,
        // and deleteLater lets the layer finish any event it is in.
        m_layer->disconnect(this);
        m_layer->hide();
        m_layer->deleteLater();
    }
}

const std::optional<Disease> &CustomDropDownWithSearch::selected() const
{
    return m_selected;
}

void CustomDropDownWithSearch::setSelected(std::optional<Disease> selected)
{
    m_selected = std::move(selected);
    update();
}

QString CustomDropDownWithSearch::label() const
{
    // No selection shows the prompt. A selected disease without a title shows an empty label
    // instead, drawn in ink rather than the prompt colour.
    if (!m_selected)
        return QStringLiteral("Select Disease");
    return m_selected->title.value_or(QString());
}

bool CustomDropDownWithSearch::isShowingPrompt() const
{
    return !m_selected.has_value();
}

bool CustomDropDownWithSearch::isOpen() const
{
    return m_layer;
}

DropDownListLayer *CustomDropDownWithSearch::listLayer() const
{
    return m_layer;
}

QString CustomDropDownWithSearch::searchText() const
{
    return m_search;
}

qreal CustomDropDownWithSearch::scale() const
{
    return m_emphasis->scale();
}

qreal CustomDropDownWithSearch::currentBorderWidth() const
{
    return m_emphasis->borderWidth();
}

QColor CustomDropDownWithSearch::currentBorderColor() const
{
    return m_emphasis->borderColor();
}

void CustomDropDownWithSearch::openList()
{
    // A second open while one list is showing keeps the first list.
    if (m_layer)
        return;
    // Without an items callback, the list opens with no titles.
    const QList<Disease> diseases = m_items ? m_items() : QList<Disease>();
    QStringList titles;
    for (const Disease &disease : diseases)
        titles << disease.title.value_or(QString());
    // The last search text is passed in, so reopening shows the same filter.
    const DropDownListLayer::Options options{.search = m_search, .createLabel = QStringLiteral("Create new Disease")};
    DropDownListLayer *layer = DropDownListLayer::openUnder(this, OutlinedBox::restingRect(QRectF(rect())), listHeight,
                                                            titles, options);
    // When openUnder gives no layer, the box stays closed and its emphasis is unchanged.
    if (!layer)
        return;
    // The diseases are copied into the lambda, so a picked index maps into the same snapshot the
    // titles came from, even if the items change meanwhile.
    connect(layer, &DropDownListLayer::picked, this, [this, diseases](int index) { pick(diseases.at(index)); });
    connect(layer, &DropDownListLayer::createRequested, this, &CustomDropDownWithSearch::createNew);
    connect(layer, &DropDownListLayer::dismissed, this, &CustomDropDownWithSearch::closeList);
    connect(layer, &DropDownListLayer::searchChanged, this, [this](const QString &search) { m_search = search; });
    m_layer = layer;
    updateEmphasis();
}

void CustomDropDownWithSearch::closeList()
{
    if (!m_layer)
        return;
    // Before the list goes, so the focus never lands on nothing.
    setFocus(Qt::PopupFocusReason);
    // The layer is released before m_layer is cleared; the emphasis is then recomputed so the box
    // falls back to its focus state.
    m_layer->release(this);
    m_layer = nullptr;
    updateEmphasis();
}

void CustomDropDownWithSearch::toggleList()
{
    if (m_layer)
        closeList();
    else
        openList();
}

void CustomDropDownWithSearch::updateEmphasis()
{
    // Emphasis shows while the list is open, or while the box has focus that came from the
    // keyboard; focus from a click alone does not emphasise it.
    m_emphasis->setActive(m_layer || (hasFocus() && m_keyboardFocus));
}

QSize CustomDropDownWithSearch::sizeHint() const
{
    return QSize(240, OutlinedBox::widgetHeightFor(boxHeight));
}

void CustomDropDownWithSearch::focusInEvent(QFocusEvent *event)
{
    // Back from its own list, or from a dialog above, it shows the focus as
    // it did before.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        m_keyboardFocus = true;
    QWidget::focusInEvent(event);
    updateEmphasis();
}

void CustomDropDownWithSearch::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Losing focus drops the emphasis unless the list is open; m_keyboardFocus stays as it was.
    updateEmphasis();
}

void CustomDropDownWithSearch::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored so that holding space does not open and close the list over and over.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_keyboardFocus = true;
        toggleList();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CustomDropDownWithSearch::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // A mouse press marks the focus as not coming from the keyboard, so the emphasis then follows
    // only the list.
    m_keyboardFocus = false;
    event->accept();
}

void CustomDropDownWithSearch::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release inside the box; moving out before releasing
    // cancels it.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped)
        toggleList();
}

void CustomDropDownWithSearch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    OutlinedBox::paint(painter, QRectF(rect()), *m_emphasis);

    // The text and arrow are scaled about the box's centre by the same factor as the animated
    // outline.
    const qreal scale = m_emphasis->scale();
    const QRectF resting = OutlinedBox::restingRect(QRectF(rect()));
    painter.translate(resting.center());
    painter.scale(scale, scale);
    painter.translate(-resting.center());

    const QRectF inner = resting.adjusted(dropDownPadding, 0, -dropDownPadding, 0);
    // The arrow takes the rightmost 24 pixels of the padded area and the text stops 8 pixels
    // before it; an inner width of 208 leaves the text 176.
    const QRectF arrow(inner.right() - arrowSize, inner.center().y() - arrowSize / 2.0, arrowSize, arrowSize);
    const QRectF textRect = inner.adjusted(0, 0, -(arrowSize + 8), 0);

    const QFont font = TextMontserrat::montserrat(16, 500);
    painter.setFont(font);
    painter.setPen(isShowingPrompt() ? promptColor : EmphasisAnimation::ink());
    // Titles too long for the text rect are cut with an ellipsis on the right.
    const QString shown = QFontMetricsF(font).elidedText(label(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);

    // A filled triangle: up while open, down while closed.
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = arrow.center();
    QPainterPath triangle;
    if (m_layer) {
        triangle.moveTo(c.x() - 5, c.y() + 2.5);
        triangle.lineTo(c.x() + 5, c.y() + 2.5);
        triangle.lineTo(c.x(), c.y() - 2.5);
    } else {
        triangle.moveTo(c.x() - 5, c.y() - 2.5);
        triangle.lineTo(c.x() + 5, c.y() - 2.5);
        triangle.lineTo(c.x(), c.y() + 2.5);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, EmphasisAnimation::ink());
}

void CustomDropDownWithSearch::pick(const Disease &disease)
{
    const QPointer<CustomDropDownWithSearch> self(this);
    // Copied first because the callback may delete the box, and with it the lambda's list that the
    // reference points into.
    const Disease chosen = disease;
    if (m_onSelected)
        m_onSelected(chosen);
    // The list closes only if the callback left the box alive.
    if (self)
        closeList();
}

void CustomDropDownWithSearch::createNew()
{
    const QPointer<CustomDropDownWithSearch> self(this);
    // The list is closed before the callback runs, and the callback is skipped if closing
    // destroyed the box.
    closeList();
    if (self && m_onCreateNew)
        m_onCreateNew();
}

void CustomDropDownWithSearch::updateShadow()
{
    const qreal strength = m_emphasis->shadowStrength();
    QColor color = EmphasisAnimation::ink();
    // At full strength the shadow's alpha is 0.1, and it scales down with the strength; at zero
    // the effect is turned off.
    color.setAlphaF(float(0.1 * strength));
    m_shadow->setColor(color);
    m_shadow->setEnabled(strength > 0);
}
