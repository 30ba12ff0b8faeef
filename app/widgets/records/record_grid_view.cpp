/*
 * Shows records as a scrolled grid of cards but makes cards only for the rows in view.
 * updateScrollRange() sizes the bar from the row count, card height and spacing, and relayout()
 * binds pooled cards to the record indexes now visible and hides the rest; resizing, scrolling, a
 * new record list and a new config each run one or both. A slot holds a card, the index it shows
 * (-1 when free) and the record last pushed into it, so a card is refilled only when its record
 * changes. Card callbacks carry only their slot number and find the record when they fire.
 */
#include "widgets/records/record_grid_view.h"

#include "model/response/list_patients_response_datum.h"
#include "widgets/records/desktop_patients_list_card.h"

#include <QApplication>
#include <QScrollBar>

namespace {
// Room for the cards' shadows inside the scrolled area.
constexpr int inset = DesktopPatientsListCard::shadowMargin;
} // namespace

RecordGridView::RecordGridView(Actions actions, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_actions(std::move(actions))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    // Focus is watched across the whole application, so tabbing into a card's control scrolls it
    // into view; scrollToShow ignores widgets outside the viewport.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { scrollToShow(now); });
}

RecordGridView::~RecordGridView() = default;

void RecordGridView::setRecords(QList<const ListPatientsResponseDatum *> records)
{
    m_records = std::move(records);
    // Slots pointing past the new list's end are freed; the others keep their index and are
    // refilled by relayout when the record at that index is a different object.
    for (Slot &slot : m_slots) {
        if (slot.index >= m_records.size())
            slot.index = -1;
    }
    updateScrollRange();
    // When the bar is already at 0, no scroll happens, so the relayout below is what binds the new
    // records.
    verticalScrollBar()->setValue(0);
    relayout();
}

void RecordGridView::setConfig(const GridConfig &config)
{
    // An equal config returns early, so repeated calls with the same layout cost nothing.
    if (config == m_config)
        return;
    m_config = config;
    updateScrollRange();
    relayout();
}

QList<DesktopPatientsListCard *> RecordGridView::visibleCards() const
{
    QList<const Slot *> bound;
    for (const Slot &slot : m_slots) {
        if (slot.index >= 0)
            bound.append(&slot);
    }
    // Slots are kept in creation order, not record order, so the bound ones are sorted by index.
    std::sort(bound.begin(), bound.end(), [](const Slot *a, const Slot *b) { return a->index < b->index; });
    QList<DesktopPatientsListCard *> cards;
    for (const Slot *slot : bound)
        cards.append(slot->card);
    return cards;
}

const ListPatientsResponseDatum *RecordGridView::recordOf(const DesktopPatientsListCard *card) const
{
    for (const Slot &slot : m_slots) {
        if (slot.card == card)
            return slot.index >= 0 ? slot.bound : nullptr;
    }
    return nullptr;
}

void RecordGridView::scrollToShow(QWidget *focus)
{
    if (!focus || !viewport()->isAncestorOf(focus))
        return;
    // Example: in a 600-high viewport, a control at y 580 that is 40 high has bottom 619, since
    // QRect's bottom is top + height - 1. The bar therefore moves down by 19 plus inset, which
    // leaves room for the shadow.
    const QRect place(focus->mapTo(viewport(), QPoint(0, 0)), focus->size());
    QScrollBar *bar = verticalScrollBar();
    if (place.top() < 0)
        bar->setValue(bar->value() + place.top() - inset);
    else if (place.bottom() > viewport()->height())
        bar->setValue(bar->value() + place.bottom() - viewport()->height() + inset);
}

void RecordGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    relayout();
}

// The deltas are ignored: cellRect places cards from the bar's value, so a relayout replaces
// scrolling the viewport's children.
void RecordGridView::scrollContentsBy(int, int)
{
    relayout();
}

int RecordGridView::rowCount() const
{
    // A column count of zero or less counts as one, so the division below never divides by zero.
    const int columns = std::max(1, m_config.columns);
    // Rounds up: 7 records in 3 columns give 3 rows.
    return (int(m_records.size()) + columns - 1) / columns;
}

void RecordGridView::updateScrollRange()
{
    const int rows = rowCount();
    // Example: 3 rows of 232-high cards with spacing 20 give 2*inset + 696 + 40. The scroll range
    // is that minus the viewport height, never below 0.
    const int content = rows == 0 ? 0 : 2 * inset + rows * m_config.cardHeight + (rows - 1) * m_config.spacing;
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, content - page));
}

QRect RecordGridView::cellRect(int index) const
{
    const int columns = std::max(1, m_config.columns);
    // Cards share the width left after both insets and the gaps: a 1000-wide viewport with 3
    // columns and spacing 20 gives (1000 - 2*inset - 40) / 3 each. The width is clamped at 0 for a
    // narrow viewport.
    const int width = (viewport()->width() - 2 * inset - (columns - 1) * m_config.spacing) / columns;
    const int row = index / columns;
    const int column = index % columns;
    return QRect(inset + column * (width + m_config.spacing),
                 inset + row * (m_config.cardHeight + m_config.spacing) - verticalScrollBar()->value(),
                 std::max(0, width), m_config.cardHeight);
}

int RecordGridView::takeSlot()
{
    // The first free slot is reused, and a card is made only when none is free, so the pool grows
    // to the most cards ever visible at once.
    for (int i = 0; i < m_slots.size(); ++i) {
        if (m_slots.at(i).index < 0)
            return i;
    }
    const int slot = int(m_slots.size());
    // A new card starts with an empty record; the caller sets the slot's index, and relayout then
    // binds the real record.
    static const ListPatientsResponseDatum blank;
    // The callbacks capture the slot number, not a record, so a click acts on whatever record the
    // slot holds at that moment.
    auto *card = new DesktopPatientsListCard(
        blank, [this, slot] { runAction(slot, m_actions.onTap); }, [this, slot] { runAction(slot, m_actions.onEdit); },
        [this, slot] { runAction(slot, m_actions.onDelete); }, m_actions.showActions, viewport());
    m_slots.append(Slot{card, -1, nullptr});
    return slot;
}

void RecordGridView::runAction(int slot, const RecordAction &action) const
{
    const Slot &s = m_slots.at(slot);
    // An action runs only while the slot is bound and only when that action was given.
    if (s.index >= 0 && s.bound && action)
        action(*s.bound);
}

void RecordGridView::relayout()
{
    const int columns = std::max(1, m_config.columns);
    const int rowStep = m_config.cardHeight + m_config.spacing;
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    int first = 0;
    int last = -1;
    // Example: with 3 columns, visible rows 1 to 3 give indexes 3 to 11, with last cut to the
    // final record. An empty list or a zero-high viewport leaves first > last, so every slot is
    // freed.
    if (!m_records.isEmpty() && height > 0) {
        const int firstRow = std::max(0, (top - inset) / rowStep);
        const int lastRow = std::min(rowCount() - 1, (top + height - inset) / rowStep);
        first = firstRow * columns;
        last = std::min(int(m_records.size()) - 1, (lastRow + 1) * columns - 1);
    }

    // Free the cards that left the visible range, then bind the newcomers.
    QList<bool> covered(std::max(0, last - first + 1), false);
    for (Slot &slot : m_slots) {
        if (slot.index < first || slot.index > last)
            slot.index = -1;
        else
            covered[slot.index - first] = true;
    }
    // takeSlot may append to m_slots, so each uncovered index reaches its slot by position rather
    // than through a reference held across the call.
    for (int index = first; index <= last; ++index) {
        if (!covered.at(index - first))
            m_slots[takeSlot()].index = index;
    }
    for (Slot &slot : m_slots) {
        if (slot.index < 0) {
            slot.card->hide();
            slot.bound = nullptr;
            continue;
        }
        const ListPatientsResponseDatum *record = m_records.at(slot.index);
        // Comparing record pointers skips setPatient for a card that still shows the same record.
        if (slot.bound != record) {
            slot.bound = record;
            slot.card->setPatient(*record);
        }
        // The card is grown by inset on every side, so its shadow is drawn around the cell while
        // the cell itself keeps the grid's spacing.
        slot.card->setGeometry(cellRect(slot.index).adjusted(-inset, -inset, inset, inset));
        slot.card->show();
    }
}
