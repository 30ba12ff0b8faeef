/*
 * Tests OrderedPathSet, a set of paths that lists them in the order they were chosen, and
 * formatRowDate's short month, zero-padded day and year.
 */
#include "utils/ordered_path_set.h"
#include "utils/row_dates.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderedPathSet, KeepsTheOrderOfChoiceThroughRemovals)
{
    OrderedPathSet set;
    // toggle removes a path that is already present, so x, y, z, y leaves x and z.
    for (const char *path : {"42/A/x", "42/A/y", "42/A/z", "42/A/y"})
        set.toggle(QString::fromLatin1(path));
    EXPECT_EQ(set.paths(), (QStringList{"42/A/x", "42/A/z"}));
    // Inserting x again leaves its place unchanged, and w goes to the end.
    set.insert(QStringLiteral("42/A/x"));
    set.insert(QStringLiteral("42/A/w"));
    set.remove(QStringLiteral("42/A/x"));
    EXPECT_EQ(set.paths(), (QStringList{"42/A/z", "42/A/w"}));
    // The index follows the removal: removing the new first row works.
    set.remove(QStringLiteral("42/A/z"));
    EXPECT_EQ(set.paths(), (QStringList{"42/A/w"}));
    EXPECT_TRUE(set.contains(QStringLiteral("42/A/w")));
    EXPECT_FALSE(set.contains(QStringLiteral("42/A/z")));
    set.clear();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_FALSE(set.contains(QStringLiteral("42/A/w")));
}

TEST(RowDates, UsEnglishWithZeroPaddedDays)
{
    const QDateTime when(QDate(2025, 3, 5), QTime(14, 7, 9));
    // The time of day is dropped, and day 5 is shown as 05.
    EXPECT_EQ(formatRowDate(when), QStringLiteral("Mar 05, 2025"));
    EXPECT_EQ(formatRowDate(QDate(2024, 12, 31)), QStringLiteral("Dec 31, 2024"));
}

} // namespace
