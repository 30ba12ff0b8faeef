#pragma once

#include <QStringList>

#include <functional>

class LocalBulkActions;
class LocalRowList;
class LocalSelection;
class LocalSelectionBar;
class LocalTableHeader;
class QObject;

// The controls of a local page's selection: its selection bar, the table
// header's box and the rows.
struct LocalSelectionControls {
    LocalSelection *selection;
    LocalBulkActions *actions;
    LocalSelectionBar *bar;
    LocalTableHeader *header;
    LocalRowList *rows;

    // Select All adds the shown rows, the header's box toggles them all,
    // Download and Delete run the bulk actions on the selection and the
    // bar's cross clears it; the header keeps clear of the rows' scroll bar.
    // The connections live as long as `page`.
    void connect(QObject *page, std::function<QStringList()> shownPaths) const;
    // Shows the selection: the header's box ticked when every one of the
    // `shown` rows is selected, the bar's count and the rows' checks.
    void show(qsizetype shown) const;
};
