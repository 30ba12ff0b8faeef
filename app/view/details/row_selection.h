#pragma once

#include "utils/ordered_path_set.h"

#include <QStringList>

// The selected rows of a record page, by path in the order chosen, and the
// selection mode (the selection bar shows and a row's tap toggles the row).
class RowSelection {
public:
    const OrderedPathSet &paths() const { return m_paths; }
    bool isSelectionMode() const { return m_mode; }

    // The mode stays on exactly while something is selected.
    void toggle(const QString &path);
    // Clears when as many paths are selected as are shown, else selects
    // exactly the shown ones.
    void toggleAll(const QStringList &shown);
    void clear();
    // The select-all box, by counts only: paths selected before a search
    // count too.
    Qt::CheckState headerState(qsizetype shown) const;

private:
    OrderedPathSet m_paths;
    bool m_mode = false;
};
