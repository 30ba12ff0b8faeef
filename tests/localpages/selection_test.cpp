/*
 * Unit tests of LocalSelection with no window: toggling rows, select all, the header box counted
 * against the shown rows, and rows taken in for one row's action. A QSignalSpy counts the changed
 * emissions.
 */
#include "support/qstring_printer.h"
#include "view/local/local_selection.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(LocalSelection, TogglingKeepsTheModeOnExactlyWhileSomethingIsSelected)
{
    LocalSelection selection;
    QSignalSpy changed(&selection, &LocalSelection::changed);
    selection.toggle(QStringLiteral("/r/a"));
    EXPECT_TRUE(selection.isSelectionMode());
    selection.toggle(QStringLiteral("/r/b"));
    selection.toggle(QStringLiteral("/r/a"));
    EXPECT_TRUE(selection.isSelectionMode());
    selection.toggle(QStringLiteral("/r/b"));
    EXPECT_FALSE(selection.isSelectionMode());
    // Four toggles (a on, b on, a off, b off) give four changes, and the mode ends with the last
    // one off.
    EXPECT_EQ(changed.count(), 4);

    // Select all adds, in the order shown, and turns the mode on even when
    // nothing is shown.
    selection.toggle(QStringLiteral("/r/c"));
    selection.selectAll({QStringLiteral("/r/a"), QStringLiteral("/r/c"), QStringLiteral("/r/b")});
    // c was selected already, so it keeps its first place; a and b follow in the given order, with
    // no second c.
    EXPECT_EQ(selection.selectedPaths(), (QStringList{"/r/c", "/r/a", "/r/b"}));
    selection.clear();
    EXPECT_FALSE(selection.isSelectionMode());
    selection.selectAll({});
    EXPECT_TRUE(selection.isSelectionMode());
}

TEST(LocalSelection, HeaderBoxCountsAgainstTheShownRows)
{
    LocalSelection selection;
    const QStringList shown{QStringLiteral("/r/a1"), QStringLiteral("/r/a2")};
    EXPECT_FALSE(selection.isAllShownTicked(0));
    selection.toggleAll(shown);
    EXPECT_TRUE(selection.isAllShownTicked(shown.size()));
    // The search cleared: four rows shown, two selected.
    EXPECT_FALSE(selection.isAllShownTicked(4));
    // A second tap on the fully ticked header unselects the shown paths; nothing is left, so the
    // mode ends.
    selection.toggleAll(shown);
    EXPECT_EQ(selection.size(), 0);
    EXPECT_FALSE(selection.isSelectionMode());
    // Nothing shown and nothing selected: the tap clears.
    selection.toggleAll({});
    EXPECT_FALSE(selection.isSelectionMode());
}

TEST(LocalSelection, ARowButtonsRowIsTakenBackWhenItsActionIsCancelled)
{
    LocalSelection selection;
    // true means the row was added only for the action, so a cancel takes it back. The mode stays
    // off.
    EXPECT_TRUE(selection.addForAction(QStringLiteral("/r/a")));
    EXPECT_FALSE(selection.isSelectionMode());
    selection.takeBack(QStringLiteral("/r/a"));
    EXPECT_EQ(selection.size(), 0);

    // A row that was selected already stays after the cancel.
    selection.toggle(QStringLiteral("/r/b"));
    // false because b was already selected, so taking it back is not called and b stays.
    EXPECT_FALSE(selection.addForAction(QStringLiteral("/r/b")));
    EXPECT_TRUE(selection.addForAction(QStringLiteral("/r/c")));
    EXPECT_EQ(selection.selectedPaths(), (QStringList{"/r/b", "/r/c"}));
    selection.takeBack(QStringLiteral("/r/c"));
    EXPECT_EQ(selection.selectedPaths(), (QStringList{"/r/b"}));
    EXPECT_TRUE(selection.isSelectionMode());
}

} // namespace
