#pragma once

#include "widgets/records/record_grid_config.h"


#include <QAbstractScrollArea>
#include <QList>

#include <functional>

class DesktopPatientsListCard;
struct ListPatientsResponseDatum;

// The record grid: a scrolled grid of record cards of one height. Cards
// exist only for the visible rows; scrolling and a new record list rebind
// that small pool in place instead of making a card per record. A control of
// a card that takes the focus scrolls into sight.
class RecordGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RecordAction = std::function<void(const ListPatientsResponseDatum &)>;
    struct Actions {
        RecordAction onTap;
        RecordAction onEdit;
        RecordAction onDelete;
        bool showActions = true; // the cards' Edit/Delete menu
    };

    explicit RecordGridView(Actions actions, QWidget *parent = nullptr);
    ~RecordGridView() override;

    // The records to show, in order; they must stay in place until the next
    // call. Scrolls back to the top.
    void setRecords(QList<const ListPatientsResponseDatum *> records);
    int recordCount() const { return int(m_records.size()); }

    void setConfig(const GridConfig &config);
    GridConfig config() const { return m_config; }

    // The cards now showing records, in record order.
    QList<DesktopPatientsListCard *> visibleCards() const;
    // The record a card shows; nothing for a card of the free pool.
    const ListPatientsResponseDatum *recordOf(const DesktopPatientsListCard *card) const;
    // Cards made so far (visible and free).
    int pooledCards() const { return int(m_slots.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Slot {
        DesktopPatientsListCard *card = nullptr;
        int index = -1; // -1: free
        const ListPatientsResponseDatum *bound = nullptr;
    };

    void scrollToShow(QWidget *focus);
    void updateScrollRange();
    void relayout();
    int takeSlot();
    void runAction(int slot, const RecordAction &action) const;
    QRect cellRect(int index) const;
    int rowCount() const;

    Actions m_actions;
    GridConfig m_config{1, 232};
    QList<const ListPatientsResponseDatum *> m_records;
    QList<Slot> m_slots;
};
