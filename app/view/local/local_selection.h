#pragma once

#include "utils/ordered_path_set.h"

#include <QObject>
#include <QStringList>

// The selected rows of a local page, by path in the order chosen, and the
// selection mode (the selection bar is shown and a row tap toggles the
// row). Toggling keeps the mode on exactly while something is selected; a
// row's own download and delete buttons add the row without touching the
// mode. Every change is announced by changed().
class LocalSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const OrderedPathSet &paths() const { return m_paths; }
    QStringList selectedPaths() const { return m_paths.paths(); }
    qsizetype size() const { return m_paths.size(); }
    bool contains(const QString &path) const { return m_paths.contains(path); }
    bool isSelectionMode() const { return m_mode; }

    void toggle(const QString &path);
    // Adds every shown path (those selected stay) and turns the mode on,
    // also when nothing is shown.
    void selectAll(const QStringList &shown);
    void clear();
    // The header box: ticked when as many paths are selected as rows are
    // shown, and some are.
    bool isAllShownTicked(qsizetype shown) const;
    // The header box's tap: clears when as many paths are selected as rows
    // are shown, else selects all shown.
    void toggleAll(const QStringList &shown);

    // A row button's row joins the selection for its action; true when it
    // was not selected before, so a cancelled action can take it back.
    bool addForAction(const QString &path);
    // Takes back a row that addForAction added, once its action was
    // cancelled; the mode stays as it is.
    void takeBack(const QString &path);

signals:
    void changed();

private:
    OrderedPathSet m_paths;
    bool m_mode = false;
};
