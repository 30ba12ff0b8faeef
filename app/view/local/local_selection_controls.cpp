/*
 * Wires a local page's selection bar, table header and rows to its LocalSelection and
 * LocalBulkActions, and pushes the selection's state back into those widgets. connect makes the
 * signal links; show refreshes the widgets from the current state after each change.
 */
#include "view/local/local_selection_controls.h"

#include "view/local/local_bulk_actions.h"
#include "view/local/local_row_list.h"
#include "view/local/local_selection.h"
#include "view/local/local_selection_bar.h"
#include "view/local/local_table_header.h"
#include "widgets/table_margins.h"

void LocalSelectionControls::connect(QObject *page, std::function<QStringList()> shownPaths) const
{
    // Copied into locals so the lambdas keep the pointers, not this struct. The page builds the
    // struct afresh on each call and drops it, so capturing this would dangle.
    LocalSelection *chosen = selection;
    LocalBulkActions *bulk = actions;
    QObject::connect(bar, &LocalSelectionBar::selectAllTapped, page,
                     [chosen, shownPaths] { chosen->selectAll(shownPaths()); });
    QObject::connect(bar, &LocalSelectionBar::downloadTapped, page, [bulk] { (void)bulk->downloadSelected(); });
    QObject::connect(bar, &LocalSelectionBar::deleteTapped, page, [bulk] { (void)bulk->deleteSelected(); });
    QObject::connect(bar, &LocalSelectionBar::clearTapped, chosen, &LocalSelection::clear);
    QObject::connect(header, &LocalTableHeader::checkTapped, page,
                     [chosen, shownPaths] { chosen->toggleAll(shownPaths()); });
    // The header's right inset follows the room the rows' scroll bar takes, so its titles stay
    // over the row columns.
    followScrollBarRoom(rows, header, [titles = header](int room) { titles->setRightInset(room); });
}

void LocalSelectionControls::show(qsizetype shown) const
{
    header->setTicked(selection->isAllShownTicked(shown));
    bar->setCount(selection->size());
    bar->setShown(selection->isSelectionMode());
    rows->refresh();
}
