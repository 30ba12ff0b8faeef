/*
 * Drives the editor's row and column context menus and its column dialog on a ten-row sheet with
 * one text and one image column. It then checks the resulting rows, column names and kinds, the
 * top bar's size text, and the snack bar that refuses to remove the last row or column. Free
 * helpers find the visible menu, read its item texts and pick an item by text. Fixture helpers
 * open a menu, check its full item list, and answer the column dialog by setting a name and kind
 * before confirming or cancelling. RowMenu runs one menu action per parameter; the other tests are
 * fixed sequences.
 */
#include "excel_view/excel_fixture.h"

#include "model/sheet/sheet_model.h"
#include "widgets/excel/column_dialog.h"
#include "widgets/excel/column_type_tile.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/single_line_edit.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

namespace {

using Json = nlohmann::ordered_json;

// The menu open on the editor, its items' texts, and a choice by text.
QMenu *openMenu(DesktopExcelViewer *editor)
{
    // Polls for up to 2000 ms over the editor's child menus; if several are visible the last one
    // found wins, and null comes back on timeout for the caller to assert on.
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QMenu *candidate : editor->findChildren<QMenu *>()) {
            if (candidate->isVisible())
                menu = candidate;
        }
        return menu != nullptr;
    }, 2000);
    return menu;
}

QStringList itemTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

void choose(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            // The menu is closed and the action triggered directly, then events are processed so
            // the action's effects are in place before the caller checks.
            menu->close();
            action->trigger();
            QCoreApplication::processEvents();
            return;
        }
    }
    // A missing item is recorded as a failure but the test goes on.
    ADD_FAILURE() << "no item " << text.toStdString();
}

class SheetMenus : public ExcelTest {
protected:
    void SetUp() override
    {
        useBackend(StorageBackend::device);
        // Ten rows, "r1".."r10" and "p1".."p10", in two columns.
        QByteArray file = "A|text,B|image\n";
        for (int row = 1; row <= 10; ++row)
            file += QByteArray("r") + QByteArray::number(row) + ",p" + QByteArray::number(row) + "\n";
        putSheet(StorageBackend::device, folderOf(QStringLiteral("Sheet")), file);
        editor = openEditor(QStringLiteral("Sheet"));
        ASSERT_EQ(editor->model().rowCount(), 10);
    }

    // "r1".."r10" or "p1".."p10".
    static QStringList texts(const char *prefix)
    {
        QStringList texts;
        for (int row = 1; row <= 10; ++row)
            texts.append(QLatin1String(prefix) + QString::number(row));
        return texts;
    }

    // Reads the current texts of column c down all rows, so an inserted or removed row shows as a
    // change in the list.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < editor->model().rowCount(); ++r)
            texts.append(editor->model().text(r, c));
        return texts;
    }

    QStringList names() const
    {
        QStringList texts;
        for (const ColumnConfig &config : editor->model().columns())
            texts.append(config.name);
        return texts;
    }

    void rowMenu(int row, const QString &item)
    {
        // The editor's own handler is called directly with a global position, then the check below
        // runs on every use.
        editor->_showRowContextMenu(row, editor->mapToGlobal(QPoint(30, 200)));
        QMenu *menu = openMenu(editor);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(menu), QStringList({"Insert Row Above", "Insert Row Below", "Delete Row"}));
        choose(menu, item);
    }

    void columnMenu(int column, const QString &item)
    {
        editor->_showColumnContextMenu(column, editor->mapToGlobal(QPoint(200, 150)));
        QMenu *menu = openMenu(editor);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(menu),
                  QStringList({"Edit Column", "Insert Column Left", "Insert Column Right", "Delete Column"}));
        choose(menu, item);
    }

    // Answers the open column dialog.
    void answerColumnDialog(const std::optional<QString> &name, std::optional<ColumnType> type, bool confirm = true)
    {
        // A null name leaves the field as it is; a null kind leaves the preselected tile.
        auto *dialog = waitForTop<ColumnDialog>();
        ASSERT_NE(dialog, nullptr);
        if (name)
            dialog->nameField()->setText(*name);
        if (type)
            (*type == ColumnType::image ? dialog->imageTile() : dialog->textTile())->click();
        // The revision is taken before the answer so the wait below sees only the change the
        // confirmation causes.
        const quint64 before = editor->model().revision();
        (confirm ? dialog->actionButton() : dialog->cancelButton())->click();
        // Waits until the dialog is gone and the editor is the top screen again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == editor; }, 2000));
        // The editor changes the sheet once the dialog's answer reaches it.
        if (confirm) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->model().revision() != before; }, 2000));
        }
    }

    DesktopExcelViewer *editor = nullptr;
};

// changedRow is the index in the expected column where an empty text is inserted or from which one
// is removed.
struct RowCase {
    const char *name;
    int row;
    const char *item;
    int changedRow;
    bool inserted; // else removed
};

class RowMenu : public SheetMenus, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowMenu, ChangesTheRows)
{
    const RowCase &change = GetParam();
    rowMenu(change.row, QString::fromLatin1(change.item));
    QStringList expected = texts("r");
    // For example BelowTheLast inserts an empty text at index 10, giving eleven rows and
    // sizeText(2, 11).
    if (change.inserted)
        expected.insert(change.changedRow, QString());
    else
        expected.removeAt(change.changedRow);
    EXPECT_EQ(column(0), expected);
    EXPECT_EQ(editor->topBar()->sizeShown(), ExcelTopBar::sizeText(2, int(expected.size())));
}

INSTANTIATE_TEST_SUITE_P(Items, RowMenu,
                         ::testing::Values(RowCase{"AboveTheFirst", 0, "Insert Row Above", 0, true},
                                           RowCase{"BelowTheLast", 9, "Insert Row Below", 10, true},
                                           RowCase{"BelowTheFirst", 0, "Insert Row Below", 1, true},
                                           RowCase{"AboveTheLast", 9, "Insert Row Above", 9, true},
                                           RowCase{"DeleteTheSecond", 1, "Delete Row", 1, false}),
                         [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

TEST_F(SheetMenus, TheLastRowStays)
{
    // Nine deletions of row 0 leave only "r10"; each succeeds, so no snack bar appears.
    for (int row = 9; row > 0; --row)
        rowMenu(0, QStringLiteral("Delete Row"));
    EXPECT_EQ(snackBarText(), QString());
    // The row's delete button, as the doctor clicks it.
    SheetGrid *grid = editor->grid();
    // Clicking the remaining row's delete button is refused, the row stays, and a failure snack
    // bar explains why.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->deleteButtonRect(0).center());
    EXPECT_EQ(column(0), QStringList({"r10"}));
    EXPECT_EQ(snackBarText(), QStringLiteral("At least one row is required"));
    EXPECT_EQ(snackBarKind(), SnackBar::Kind::failure);
}

TEST_F(SheetMenus, TheLastColumnStays)
{
    // Deleting B succeeds; deleting the sole remaining column A is then refused and its texts
    // stay.
    columnMenu(1, QStringLiteral("Delete Column"));
    EXPECT_EQ(names(), QStringList({"A"}));
    EXPECT_EQ(snackBarText(), QString());
    columnMenu(0, QStringLiteral("Delete Column"));
    EXPECT_EQ(names(), QStringList({"A"}));
    EXPECT_EQ(column(0), texts("r"));
    EXPECT_EQ(snackBarText(), QStringLiteral("At least one column is required"));
    EXPECT_EQ(snackBarKind(), SnackBar::Kind::failure);
}

TEST_F(SheetMenus, InsertedColumnsTakeTheDialogsNameAndKind)
{
    columnMenu(0, QStringLiteral("Insert Column Left"));
    // Surrounding spaces are trimmed from the name, and the image tile makes the new leftmost
    // column an image column.
    answerColumnDialog(QStringLiteral("  Dose  "), ColumnType::image);
    columnMenu(2, QStringLiteral("Insert Column Right"));
    // After Dose was inserted, column 2 is B; a blank name with no kind chosen gives a text column
    // named "New Column".
    answerColumnDialog(QStringLiteral("   "), std::nullopt);
    editor->topBar()->addColumnButton()->click();
    // The cancelled dialog adds no column, so four names remain.
    answerColumnDialog(QStringLiteral("Never"), std::nullopt, false);
    EXPECT_EQ(names(), QStringList({"Dose", "A", "B", "New Column"}));
    EXPECT_EQ(editor->model().column(0).type, ColumnType::image);
    EXPECT_EQ(editor->model().column(3).type, ColumnType::text);
    // The inserted column has an empty cell for each of the ten rows.
    EXPECT_EQ(column(0), QStringList(10, QString()));
    EXPECT_EQ(column(1), texts("r"));
    EXPECT_EQ(editor->topBar()->sizeShown(), QStringLiteral("4 columns \u2022 10 rows"));
}

TEST_F(SheetMenus, EditingAColumnKeepsItsTexts)
{
    columnMenu(0, QStringLiteral("Edit Column"));
    {
        auto *dialog = waitForTop<ColumnDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("A"));
        EXPECT_EQ(dialog->chosenType(), ColumnType::text);
        EXPECT_EQ(dialog->actionButton()->text(), QStringLiteral("Save"));
    }
    // An empty name on edit keeps the old name "A"; changing the kind to image keeps the cells'
    // texts.
    answerColumnDialog(QString(), ColumnType::image);
    EXPECT_EQ(editor->model().column(0), (ColumnConfig{QStringLiteral("A"), ColumnType::image}));
    EXPECT_EQ(column(0), texts("r"));

    // A click on the header cell edits the column too.
    SheetGrid *grid = editor->grid();
    // The click lands inside header section 1 at y 30 and opens the edit dialog for column B.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 90, 30));
    answerColumnDialog(QStringLiteral(" Photo "), ColumnType::text);
    EXPECT_EQ(editor->model().column(1), (ColumnConfig{QStringLiteral("Photo"), ColumnType::text}));
    EXPECT_EQ(column(1), texts("p"));
}

} // namespace
