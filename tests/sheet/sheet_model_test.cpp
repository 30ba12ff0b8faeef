/*
 * Exercises SheetModel under QAbstractItemModelTester, which stops the test at any inconsistent
 * index or signal. The fixture starts each test from a 3 × 2 sheet. The tests cover display and
 * custom roles, and inserting and removing rows and columns at the edges and between. They check
 * that row and column ids keep pointing at the same cell as positions shift, and that the dirty
 * flag follows revisions. The last test checks that content is always made rectangular with at
 * least one row and one column.
 */
#include "model/sheet/sheet_model.h"
#include "support/qstring_printer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A model under Qt's own consistency checks, with a 3 × 2 sheet.
class SheetModelTest : public ::testing::Test {
protected:
    SheetModelTest()
    {
        model.setContent({{{"A", ColumnType::text}, {"B", ColumnType::image}}, {{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}}});
        // Attached after the content is set, so Qt's checks watch every change the tests make;
        // Fatal stops at the first broken rule.
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QList<QStringList> rows() const { return model.content().rows; }
    // The row ids in display order, for comparing where rows went after inserts.
    QList<quint64> rowIds() const
    {
        QList<quint64> ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids.append(model.rowId(r));
        return ids;
    }

    SheetModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(SheetModelTest, ShowsTextsNamesKindsAndRowNumbers)
{
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("b2"));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toString(), QStringLiteral("b2"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, SheetModel::ColumnTypeRole).toInt(), int(ColumnType::image));
    // Vertical headers are 1-based row numbers: row index 2 shows 3.
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // The id roles give the same ids as rowId and columnId, so views can track cells by id.
    EXPECT_EQ(model.data(model.index(2, 0), SheetModel::RowIdRole).value<quint64>(), model.rowId(2));
    EXPECT_EQ(model.data(model.index(2, 1), SheetModel::ColumnIdRole).value<quint64>(), model.columnId(1));
}

TEST_F(SheetModelTest, InsertsRowsAtTheStartTheEndAndBetween)
{
    const QList<quint64> before = rowIds();
    // Positions count from the sheet as it is at each call. After inserting at 0 there are 4 rows,
    // so rowCount() appends at the end. Index 2 then falls between a1 and a2.
    const quint64 first = model.insertRowAt(0);
    const quint64 last = model.insertRowAt(model.rowCount());
    const quint64 middle = model.insertRowAt(2);

    EXPECT_EQ(rows(), (QList<QStringList>{{"", ""}, {"a1", "b1"}, {"", ""}, {"a2", "b2"}, {"a3", "b3"}, {"", ""}}));
    EXPECT_EQ(rowIds(), (QList<quint64>{first, before[0], middle, before[1], before[2], last}));
    EXPECT_EQ(model.headerData(5, Qt::Vertical).toInt(), 6);
}

TEST_F(SheetModelTest, InsertsColumnsAtTheStartTheEndAndBetween)
{
    const quint64 a = model.columnId(0);
    const quint64 b = model.columnId(1);
    // Same shifting as with rows. Each new column also gets an empty cell in every existing row.
    const quint64 left = model.insertColumnAt(0, {"L", ColumnType::text});
    const quint64 right = model.insertColumnAt(model.columnCount(), {"R", ColumnType::image});
    const quint64 middle = model.insertColumnAt(2, {"M", ColumnType::text});

    EXPECT_EQ(model.columns(), (QList<ColumnConfig>{{"L", ColumnType::text}, {"A", ColumnType::text},
                                                    {"M", ColumnType::text}, {"B", ColumnType::image},
                                                    {"R", ColumnType::image}}));
    EXPECT_EQ(rows(), (QList<QStringList>{{"", "a1", "", "b1", ""}, {"", "a2", "", "b2", ""}, {"", "a3", "", "b3", ""}}));
    const QList<quint64> ids{model.columnId(0), model.columnId(1), model.columnId(2), model.columnId(3),
                             model.columnId(4)};
    EXPECT_EQ(ids, (QList<quint64>{left, a, middle, b, right}));
}

TEST_F(SheetModelTest, RemovesRowsAndColumnsDownToOne)
{
    const quint64 keptRow = model.rowId(1);
    // After row 0 goes, the rows are a2 and a3, so removing at 1 takes a3. Then the single left
    // row cannot be removed.
    EXPECT_TRUE(model.removeRowAt(0));
    EXPECT_TRUE(model.removeRowAt(1));
    EXPECT_EQ(rowIds(), QList<quint64>{keptRow});
    EXPECT_FALSE(model.removeRowAt(0));
    EXPECT_EQ(rows(), (QList<QStringList>{{"a2", "b2"}}));

    // The cells of the removed column leave every row with it.
    EXPECT_TRUE(model.removeColumnAt(0));
    EXPECT_FALSE(model.removeColumnAt(0));
    EXPECT_EQ(model.columns(), (QList<ColumnConfig>{{"B", ColumnType::image}}));
    EXPECT_EQ(rows(), (QList<QStringList>{{"b2"}}));
    EXPECT_EQ(SheetModel::rowRequiredMessage, QStringLiteral("At least one row is required"));
    EXPECT_EQ(SheetModel::columnRequiredMessage, QStringLiteral("At least one column is required"));

    // Positions outside the sheet change nothing.
    model.insertRowAt(1);
    // After the insert there are rows 0 and 1, so 2 is one past the end and -1 is before the
    // start.
    EXPECT_FALSE(model.removeRowAt(2));
    EXPECT_FALSE(model.removeRowAt(-1));
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(SheetModelTest, ARenamedOrRetypedColumnKeepsItsTexts)
{
    const quint64 id = model.columnId(0);
    // Replacing a column's name and kind keeps its id and its cells.
    model.replaceColumn(0, {"Photo", ColumnType::image});
    EXPECT_EQ(model.column(0), (ColumnConfig{"Photo", ColumnType::image}));
    EXPECT_EQ(model.columnId(0), id);
    EXPECT_EQ(rows()[0], (QStringList{"a1", "b1"}));
}

TEST_F(SheetModelTest, ACellIsFoundByItsIdsWhileItLives)
{
    const quint64 row = model.rowId(2);
    const quint64 column = model.columnId(1);
    // One row above and one column to the left move the tracked cell from (2, 1) to (3, 2).
    model.insertRowAt(0);
    model.insertColumnAt(0, {"New", ColumnType::text});

    EXPECT_EQ(model.cellIndex(row, column), model.index(3, 2));
    EXPECT_TRUE(model.setCellText(row, column, QStringLiteral("file:///p.jpg")));
    EXPECT_EQ(model.text(3, 2), QStringLiteral("file:///p.jpg"));

    // This removes the tracked row itself. Lookups then give -1 and an invalid index, and writes
    // by its ids are refused.
    model.removeRowAt(3);
    EXPECT_EQ(model.rowOf(row), -1);
    EXPECT_FALSE(model.cellIndex(row, column).isValid());
    EXPECT_FALSE(model.setCellText(row, column, QStringLiteral("late")));
    const quint64 otherRow = model.rowId(0);
    // Column index 2 is the tracked column, so a write fails even for a row that still lives.
    model.removeColumnAt(2);
    EXPECT_FALSE(model.setCellText(otherRow, column, QStringLiteral("late")));
    // No refused write may have landed anywhere.
    for (const QStringList &cells : rows())
        EXPECT_FALSE(cells.contains(QStringLiteral("late")));
}

TEST_F(SheetModelTest, TellsWhetherItChangedSinceASnapshotWasSaved)
{
    QSignalSpy dirty(&model, &SheetModel::dirtyChanged);
    EXPECT_FALSE(model.isDirty());
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("x")));
    EXPECT_TRUE(model.isDirty());

    // Taken before the insert, so this revision no longer matches the content.
    const quint64 saved = model.revision();
    model.insertRowAt(0);
    model.markClean(saved); // a snapshot older than the last change
    EXPECT_TRUE(model.isDirty());
    model.markClean(model.revision());
    EXPECT_FALSE(model.isDirty());
    // Two signals: clean to dirty on the first edit, and dirty to clean on the second markClean.
    // The stale markClean emits nothing.
    EXPECT_EQ(dirty.count(), 2);

    // Setting a cell to its own text is no change.
    model.setData(model.index(1, 0), QStringLiteral("x"));
    EXPECT_FALSE(model.isDirty());
    // Loading new content leaves the model clean.
    model.setContent({});
    EXPECT_FALSE(model.isDirty());
}

TEST(SheetModelContent, IsAlwaysRectangularWithOneRowAndColumn)
{
    SheetModel model;
    // Even a model never given content has one row and one column.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 1);

    // Cells past the column count are cut off, and short rows are padded with empty text.
    model.setContent({{{"A", ColumnType::text}, {"B", ColumnType::text}}, {{"1", "2", "3"}, {"4"}}});
    EXPECT_EQ(model.content().rows, (QList<QStringList>{{"1", "2"}, {"4", ""}}));
    // No rows at all becomes one empty row.
    model.setContent({{{"A", ColumnType::text}}, {}});
    EXPECT_EQ(model.content().rows, QList<QStringList>{{""}});
}

} // namespace
