#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

// The row and column menus of the grid. A menu opens at the pointer, runs
// the chosen item's action after it has closed and deletes itself; a click
// elsewhere only closes it.
namespace SheetMenus {

struct RowActions {
    std::function<void()> insertAbove;
    std::function<void()> insertBelow;
    std::function<void()> remove;
};

struct ColumnActions {
    std::function<void()> edit;
    std::function<void()> insertLeft;
    std::function<void()> insertRight;
    std::function<void()> remove;
};

QMenu *showRowMenu(QWidget *owner, QPoint globalPos, RowActions actions);
QMenu *showColumnMenu(QWidget *owner, QPoint globalPos, ColumnActions actions);

} // namespace SheetMenus
