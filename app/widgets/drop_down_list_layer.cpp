/*
 * Builds and runs the drop-down list layer: openUnder places the panel in the window's top layer
 * under the box, and the constructor fills it with a scroll area of ListRow buttons, an optional
 * search field above them and an optional create row under the scroll area. Keys reach answerKey
 * through keyPressEvent, since the layer holds the focus, or through the event filter on the
 * search field. Up and Down move m_current over the shown rows and the create row, and Return
 * clicks it. m_rows parallels m_titles index for index, so a row's click emits picked with its
 * title's index, while applySearch hides rows and drops a current entry it hides.
 */
#include "widgets/drop_down_list_layer.h"

#include "framework/overlay_host.h"
#include "utils/colors.h"
#include "widgets/decorative_icon.h"
#include "widgets/emphasis_animation.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The least height of a row; panelHeightFor counts each row as exactly this.
constexpr int rowHeight = 48;
// The panel's border, and its space above and below its rows inside it.
constexpr int panelBorder = 2;
constexpr int panelInset = 6;
// Between the box and the panel.
constexpr int listGap = 4;
// The separator under each choice row.
const QColor lineColor(0xE0, 0xE0, 0xE0);
// The search field's placeholder.
const QColor hintColor(0x9E, 0x9E, 0x9E);

// A row's label, 16 px at weight 500 in the ink colour; it lets the mouse through, so a press
// reaches the ListRow beneath and counts as its click.
TextMontserrat *rowText(const QString &text, QWidget *parent)
{
    TextMontserrat::Style style;
    style.size = 16;
    style.weight = 500;
    style.color = EmphasisAnimation::ink();
    style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    auto *label = new TextMontserrat(text, style, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// One choice of the list: its content, a shade while hovered or current,
// and an optional fill. The keys reach it through the list, which keeps the
// focus.
class ListRow : public QAbstractButton {
public:
    // NoFocus keeps the focus on the layer, so keys keep going to answerKey; WA_Hover makes
    // HoverEnter and HoverLeave arrive for the shade.
    ListRow(const QColor &fill, bool separator, QWidget *parent)
        : QAbstractButton(parent)
        , m_fill(fill)
        , m_separator(separator)
    {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(rowHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

    // At least rowHeight tall, taller if the content asks for more: a content hint of 40 gives 48,
    // one of 54 gives 54.
    QSize sizeHint() const override
    {
        const QSize content = layout() ? layout()->sizeHint() : QSize();
        return QSize(content.width(), qMax(rowHeight, content.height()));
    }

    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }

protected:
    // The fill first, then the ink shade over it, 8 % for the current entry (hovered or not) and 4
    // % for one only hovered; the separator is the bottom pixel line.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        if (underMouse() || m_current)
            painter.fillRect(rect(), withOpacity(EmphasisAnimation::ink(), m_current ? 0.08 : 0.04));
        if (m_separator)
            painter.fillRect(QRect(0, height() - 1, width(), 1), lineColor);
    }

    bool event(QEvent *event) override
    {
        // Repaints as the mouse enters or leaves, so the hover shade follows it.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(event);
    }

private:
    QColor m_fill;
    bool m_separator;
    bool m_current = false;
};
} // namespace

DropDownListLayer::DropDownListLayer(const QRect &panelGeometry, const QStringList &titles, const Options &options,
                                     QWidget *parent)
    : QWidget(parent)
    , m_titles(titles)
    , m_panel(new QFrame(this))
{
    // The layer covers the parent's whole rect, so a press anywhere beside the panel reaches
    // mousePressEvent.
    if (parent)
        setGeometry(parent->rect());
    // Only an OverlayHost reports resizes; under another parent the layer keeps its first size.
    if (auto *host = qobject_cast<OverlayHost *>(parent))
        connect(host, &OverlayHost::resized, this, [this](const QSize &size) { resize(size); });
    // Takes the keys while open; a click on the panel keeps them here.
    setFocusPolicy(Qt::ClickFocus);

    m_panel->setObjectName(QStringLiteral("dropDownPanel"));
    // Scoped by object name so the border and white fill do not cascade onto the scroll area, rows
    // or search field inside.
    m_panel->setStyleSheet(QStringLiteral("#dropDownPanel { background: white; border: %1px solid #041227;"
                                          " border-radius: 12px; }")
                               .arg(panelBorder));
    m_panel->setGeometry(panelGeometry);
    auto *shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 4);
    shadow->setColor(withOpacity(EmphasisAnimation::ink(), 0.1));
    m_panel->setGraphicsEffect(shadow);

    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The viewport and the content widget are transparent, so the panel's white and rounded border
    // show through.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // buildContent fills m_rows and m_search, which applySearch below needs.
    m_scroll->setWidget(buildContent(options.search));
    auto *panelLayout = new QVBoxLayout(m_panel);
    // Inside the 2 px border, clear of the rounded corners.
    panelLayout->setContentsMargins(2, panelInset, 2, panelInset);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(m_scroll, 1);
    // Under the scrolled rows, so it is in view however long the list is.
    if (!options.createLabel.isEmpty())
        panelLayout->addWidget(buildCreateRow(options.createLabel));

    // Last, once every row exists: a starting search text hides the rows that do not match at
    // once; without a field the empty string shows them all.
    applySearch(options.search.value_or(QString()));
}

// Maps the box's top-left through its window into the host, then puts the panel listGap under the
// box's bottom. A box 40 px high drawn at (100, 200) in the host gives a panel at (100, 244), as
// wide as the box. The host's dismiss callback holds a QPointer, so it emits dismissed only while
// the layer still lives.
DropDownListLayer *DropDownListLayer::openUnder(QWidget *box, const QRectF &boxRect, int panelHeight,
                                                const QStringList &titles, const Options &options)
{
    OverlayHost *host = OverlayHost::of(box);
    if (!host)
        return nullptr;
    const QPoint topLeft = host->mapFrom(box->window(), box->mapTo(box->window(), boxRect.topLeft().toPoint()));
    const QRect panel(topLeft.x(), topLeft.y() + qRound(boxRect.height()) + listGap, qRound(boxRect.width()),
                      panelHeight);
    auto *layer = new DropDownListLayer(panel, titles, options, host);
    const QPointer<DropDownListLayer> open(layer);
    host->add(layer, [open] {
        if (open)
            emit open->dismissed();
    });
    // So key presses go to keyPressEvent from the start.
    layer->setFocus(Qt::PopupFocusReason);
    return layer;
}

int DropDownListLayer::panelHeightFor(int rows)
{
    // The rows plus the border and inset above and below: 5 rows give 5 × 48 + 2 × (2 + 6) = 256.
    return rows * rowHeight + 2 * (panelBorder + panelInset);
}

QFrame *DropDownListLayer::panel() const
{
    return m_panel;
}

QLineEdit *DropDownListLayer::searchField() const
{
    return m_search;
}

QAbstractButton *DropDownListLayer::createRow() const
{
    return m_create;
}

const QList<QAbstractButton *> &DropDownListLayer::rows() const
{
    return m_rows;
}

QStringList DropDownListLayer::shownTitles() const
{
    // Relies on m_rows and m_titles having the same order and length, as buildContent makes them.
    QStringList titles;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!m_rows.at(i)->isHidden())
            titles << m_titles.at(i);
    }
    return titles;
}

QAbstractButton *DropDownListLayer::currentEntry() const
{
    return m_current;
}

bool DropDownListLayer::matches(const QString &title, const QString &search)
{
    // An empty search matches every title; both sides are lowered, so "Car" matches "scar" and
    // "CARD".
    return search.isEmpty() || title.toLower().contains(search.toLower());
}

bool DropDownListLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Ahead of the search field, which would let Up and Down scroll the
    // rows and Return reach whatever lies beneath.
    if (watched == m_search && event->type() == QEvent::KeyPress && answerKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool DropDownListLayer::focusNextPrevChild(bool next)
{
    // The focus stays with the open list; a hidden one lets it go.
    if (isVisible())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DropDownListLayer::keyPressEvent(QKeyEvent *event)
{
    if (answerKey(event))
        return;
    // Escape goes on to the window's top layer, which dismisses the list.
    QWidget::keyPressEvent(event);
}

bool DropDownListLayer::answerKey(const QKeyEvent *key)
{
    // Any modifier but the keypad one leaves the key to others, so Shift+Up and the like pass on.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The entries are the shown rows in list order, then the create row.
        QList<QAbstractButton *> entries;
        for (QAbstractButton *row : std::as_const(m_rows)) {
            if (!row->isHidden())
                entries.append(row);
        }
        if (m_create)
            entries.append(m_create);
        // With nothing to move to, the key is still taken.
        if (entries.isEmpty())
            return true;
        const qsizetype at = entries.indexOf(m_current);
        const bool down = key->key() == Qt::Key_Down;
        // Without a current entry Down starts at the first and Up at the last; otherwise the move
        // stops at either end rather than wrapping, so Down at index 3 of 4 entries stays at 3.
        const qsizetype to = at < 0 ? (down ? 0 : entries.size() - 1)
                                    : qBound(qsizetype(0), at + (down ? 1 : -1), entries.size() - 1);
        setCurrentEntry(entries.at(to));
        return true;
    }
    // Return is taken even with no current entry, so it never reaches what lies beneath; an
    // auto-repeat clicks nothing, so a held key picks once.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current && !key->isAutoRepeat())
            m_current->click();
        return true;
    default:
        return false;
    }
}

void DropDownListLayer::setCurrentEntry(QAbstractButton *entry)
{
    // The casts hold because every entry is a ListRow made here.
    if (m_current)
        static_cast<ListRow *>(m_current.data())->setCurrent(false);
    m_current = entry;
    if (!entry)
        return;
    static_cast<ListRow *>(entry)->setCurrent(true);
    // The create row is outside the scroll area and always in view, so only choice rows are
    // scrolled to.
    if (entry != m_create)
        m_scroll->ensureWidgetVisible(entry, 0, 0);
}

void DropDownListLayer::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from going under the layer; a press inside the panel's rectangle
    // that no row takes does nothing.
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

QWidget *DropDownListLayer::buildContent(const std::optional<QString> &search)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The search field sits in the scrolled column above the rows, so it scrolls with them.
    if (search) {
        auto *searchBox = new QWidget(content);
        auto *searchLayout = new QVBoxLayout(searchBox);
        searchLayout->setContentsMargins(10, 4, 10, 8);
        searchLayout->addWidget(buildSearchField(*search, searchBox));
        column->addWidget(searchBox);
    }

    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        auto *row = new ListRow(Qt::transparent, true, content);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 12, 16, 12);
        rowLayout->addWidget(rowText(m_titles.at(i), row));
        // Each row's click carries its index in m_titles.
        connect(row, &QAbstractButton::clicked, this, [this, index = int(i)] { emit picked(index); });
        m_rows.append(row);
        column->addWidget(row);
    }
    // Keeps the rows at the top when they fill less than the viewport.
    column->addStretch();
    return content;
}

QLineEdit *DropDownListLayer::buildSearchField(const QString &search, QWidget *parent)
{
    m_search = new QLineEdit(search, parent);
    m_search->setPlaceholderText(QStringLiteral("Search here..."));
    // Focus only by a click; until then the layer keeps the keys, and afterwards the event filter
    // sees them first.
    m_search->setFocusPolicy(Qt::ClickFocus);
    m_search->installEventFilter(this);
    // The colours come from the palette: a style sheet's text colour would
    // also paint the hint, at half its strength.
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E0E0E0; border-radius: 8px;"
                                           " padding: 8px 8px 8px 12px; background: white; }"
                                           " QLineEdit:focus { border: 2px solid #041227; padding: 7px 7px 7px 11px; }"));
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Text, EmphasisAnimation::ink());
    palette.setColor(QPalette::PlaceholderText, hintColor);
    m_search->setPalette(palette);
    // Weight 400 while empty, for the placeholder, and 500 once text is typed; the handler below
    // keeps the same rule.
    m_search->setFont(TextMontserrat::montserrat(16, search.isEmpty() ? 400 : 500));
    addDecorativeIcon(m_search, QIcon(QStringLiteral(":/widgets/icons/search.svg")), QLineEdit::TrailingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_search->setFont(TextMontserrat::montserrat(16, text.isEmpty() ? 400 : 500));
        // Filters first, so listeners of searchChanged find the rows already shown or hidden.
        applySearch(text);
        emit searchChanged(text);
    });
    return m_search;
}

QAbstractButton *DropDownListLayer::buildCreateRow(const QString &label)
{
    // A child of the panel, not of the scrolled column, with a 5 % ink fill and no separator;
    // panelHeightFor leaves it out, so its height comes out of the scroll area's.
    auto *create = new ListRow(withOpacity(EmphasisAnimation::ink(), 0.05), false, m_panel);
    create->setFixedHeight(rowHeight);
    auto *createLayout = new QHBoxLayout(create);
    createLayout->setContentsMargins(16, 0, 16, 0);
    createLayout->setSpacing(10);
    auto *plus = new QLabel(create);
    plus->setPixmap(tintedPixmap(QStringLiteral(":/widgets/icons/add_circle.svg"), EmphasisAnimation::ink(), 22,
                                 devicePixelRatioF()));
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    createLayout->addWidget(plus);
    createLayout->addWidget(rowText(label, create), 1);
    connect(create, &QAbstractButton::clicked, this, &DropDownListLayer::createRequested);
    m_create = create;
    return create;
}

void DropDownListLayer::applySearch(const QString &search)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setHidden(!matches(m_titles.at(i), search));
    // Return never picks a row the search hides.
    if (m_current && m_current->isHidden())
        setCurrentEntry(nullptr);
}

void DropDownListLayer::release(QObject *owner)
{
    // The disconnect comes first, so nothing emitted while the deletion waits reaches `owner`.
    disconnect(owner);
    hide();
    deleteLater();
}
