/*
 * Keeps a page's margins and a table's header in step with the table's rows. fitMarginsToTable
 * computes the page's right margin from the page width, the table width and the scroll bar's
 * hinted width, then applies it to the page layout at once. followScrollBarRoom creates a
 * ScrollBarRoomWatch parented to the receiver. The watch filters resize events on the rows and
 * their viewport, and calls back with the width difference between them whenever that difference
 * changes.
 */
#include "widgets/table_margins.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Watches the rows and their viewport, which narrows when the scroll bar
// shows.
class ScrollBarRoomWatch : public QObject {
public:
    ScrollBarRoomWatch(QAbstractScrollArea *rows, QObject *receiver, std::function<void(int)> apply)
        : QObject(receiver)
        , m_rows(rows)
        , m_apply(std::move(apply))
    {
        rows->installEventFilter(this);
        rows->viewport()->installEventFilter(this);
        // Reports once when built, so the caller gets the current room before any resize.
        report();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && (watched == m_rows || watched == m_rows->viewport()))
            report();
        return false;
    }

private:
    void report()
    {
        // The rows' width minus their viewport's, e.g. 400 − 385 = 15 while the bar shows.
        const int room = m_rows->width() - m_rows->viewport()->width();
        if (room == m_room)
            return;
        m_room = room;
        m_apply(room);
    }

    QAbstractScrollArea *m_rows;
    std::function<void(int)> m_apply;
    // Starts at -1 so that the first report calls apply.
    int m_room = -1;
};

} // namespace

void fitMarginsToTable(QWidget *page, const QMargins &wanted, int tableWidth, const QAbstractScrollArea *rows)
{
    // Rows that scroll are narrower than the header by the scroll bar.
    const int needed = tableWidth + rows->verticalScrollBar()->sizeHint().width();
    QMargins margins = wanted;
    // Example: with a page 1000 wide, wanted left 24 and right 48, and needed 900, 1000 − 24 − 900
    // = 76 is clamped down to 48. On a page 940 wide the result, 16, is raised to 24.
    margins.setRight(std::clamp(page->width() - wanted.left() - needed, wanted.left(), wanted.right()));
    page->layout()->setContentsMargins(margins);
    page->layout()->activate();
}

void followScrollBarRoom(QAbstractScrollArea *rows, QObject *receiver, std::function<void(int room)> apply)
{
    // The receiver owns the watch as its QObject parent, so the watch and its callback go when the
    // receiver does.
    new ScrollBarRoomWatch(rows, receiver, std::move(apply));
}
