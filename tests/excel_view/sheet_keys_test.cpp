/*
 * Checks that Space, Return and keypad Enter act as a press on the grid's non-text cells. On the
 * delete button past a row's last text cell they remove that one row, even while held. On an empty
 * picture cell they open the image options dialog. Each test sets up a three-column sheet with
 * three data rows. It clicks a text cell to open its line edit, tabs once, and asserts where the
 * focus landed before sending the key. The parameter list runs every test once per key.
 */
#include "excel_view/excel_fixture.h"

#include "model/sheet/sheet_model.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/image_options_dialog.h"
#include "widgets/excel/sheet_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <ostream>

namespace {

// One key under test; name becomes the test name's suffix.
struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Googletest finds this by argument lookup and prints only the name when a parameterized case
// fails.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// A sheet of a text, a picture and a text column; Tab goes through its
// cells in the toolkit's order, so the delete button follows a row's last
// text cell and the picture cell its first.
class SheetKeys : public ExcelFixture, public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override
    {
        useBackend(StorageBackend::device);
        // The header declares each column's name and kind; the empty middle fields leave every
        // Photo cell empty, which the picture test needs.
        putSheet(StorageBackend::device, folderOf(QStringLiteral("Wounds")),
                 "Patient|text,Photo|image,Note|text\nAnna,,healing\nBob,,\nCarla,,\n");
        editor = openEditor(QStringLiteral("Wounds"));
        rows = editor->model().rowCount();
        // An assertion in SetUp ends the test before any case runs on a short sheet.
        ASSERT_GE(rows, 3);
    }

    // Opens the field of the text cell as a click does, then tabs once.
    void tabFrom(int row, int column)
    {
        SheetGrid *grid = editor->grid();
        const QRect cell = grid->visualRect(grid->gridIndex(row, column));
        // A click at the cell's centre opens its text field; the wait up to 5000 ms makes sure Tab
        // is sent from that field, not from the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }, 5000));
        press(Qt::Key_Tab);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the window handle, so they reach the focus widget as real input would.
        QTest::keyClick(window.window.windowHandle(), key, modifiers);
    }

    // The grid's current cell, while the grid holds the focus.
    QModelIndex focusedCell() const
    {
        SheetGrid *grid = editor->grid();
        // An invalid index when the grid lacks focus makes any comparison with a grid cell fail if
        // focus stayed in an editor.
        return grid->hasFocus() ? grid->currentIndex() : QModelIndex();
    }

    DesktopExcelViewer *editor = nullptr;
    int rows = 0;
};

TEST_P(SheetKeys, TheKeyOnTheDeleteButtonAfterARowsLastTextCellDeletesTheRow)
{
    // Column 2 is the Note cell, row 0's last text cell; column 3 lies past the three sheet
    // columns and is the delete button.
    tabFrom(0, 2);
    ASSERT_EQ(focusedCell(), editor->grid()->gridIndex(0, 3)) << "the delete button follows the last cell";
    press(GetParam().key, GetParam().modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->model().rowCount() == rows - 1; }, 5000));
    // Anna's row is gone, so Bob now comes first.
    EXPECT_EQ(editor->model().text(0, 0), QStringLiteral("Bob"));
    // Pending events are drained before the second count, so a late second deletion would show up
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->model().rowCount(), rows - 1) << "one row per press";
}

TEST_P(SheetKeys, AHeldKeyDeletesOneRow)
{
    tabFrom(0, 2);
    ASSERT_EQ(focusedCell(), editor->grid()->gridIndex(0, 3));
    QWidget *grid = editor->grid();
    const auto send = [&](QEvent::Type type, bool repeated) {
        QKeyEvent key(type, GetParam().key, GetParam().modifiers, QString(), repeated);
        QApplication::sendEvent(grid, &key);
    };
    // One first press, three auto-repeated release and press pairs, then a final release, all
    // marked repeated except the outer two.
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->model().rowCount(), rows - 1);
    EXPECT_EQ(editor->model().text(0, 0), QStringLiteral("Bob"));
}

TEST_P(SheetKeys, TheKeyOnAPictureCellOffersItsOptions)
{
    // Tab from Bob's Patient cell lands on his Photo cell at column 1.
    tabFrom(1, 0);
    ASSERT_EQ(focusedCell(), editor->grid()->gridIndex(1, 1));
    press(GetParam().key, GetParam().modifiers);
    auto *options = waitForTop<ImageOptionsDialog>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->options().size(), 2) << "the options of an empty cell";
}

// The empty prefix leaves the suite name bare; keypad Enter carries KeypadModifier as a real
// keypad would.
INSTANTIATE_TEST_SUITE_P(, SheetKeys,
                         ::testing::Values(KeyCase{"Space", Qt::Key_Space, Qt::NoModifier},
                                           KeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
