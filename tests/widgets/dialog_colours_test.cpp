/*
 * Checks the fill colour of each listed dialog's action button in a wide and a narrow window. Each
 * ColourCase pairs a factory that builds one dialog with the two fills it should show. The
 * parameterised fixture builds a fresh test window for each width, pushes a blank page and then
 * the dialog over it, and waits until the action button is visible. It then grabs the button and
 * samples one pixel. Colours are compared by name(), so only red, green and blue count, not alpha.
 */
#include "support/qstring_printer.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/delete_category_field_pop_up.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/details/create_folder.h"
#include "view/details/delete_file.h"
#include "view/details/delete_folder.h"
#include "view/details/update_file_name.h"
#include "view/manage_diseases/delete_diseases.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/dialog_frame.h"
#include "widgets/records/delete_patients.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The named colour "black" of these dialogs, the brand's blue.
const QColor black(0x3D, 0x5A, 0x80);
// The fill that seven of the eleven cases expect in the narrow window; the other four keep black
// there.
const QColor navy(0x04, 0x12, 0x27);

// One dialog under test; `name` also names the generated test through the lambda at the end of the
// instantiation.
struct ColourCase {
    const char *name;
    // Called once by each shownFill call, so the wide and the narrow window each get their own new
    // dialog.
    std::function<DialogFrame *()> make;
    // The expected fill in a window 1280 wide.
    QColor wide;
    // In a window narrower than 850.
    QColor narrow;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.name;
}

class DialogActionColourTest : public ::testing::TestWithParam<ColourCase> {
protected:
    // The fill the action button shows at its left end, beside its label, in
    // a window of `width`.
    static QColor shownFill(int width)
    {
        // A new window on each call, so the two measurements share no layout state; both windows
        // are 820 high.
        TestWindow w(QSize(width, 820));
        (void)w.navigator->push(new PageRoute(new QWidget));
        // The dialog is built only after the page is pushed, so it goes on top of that page.
        DialogFrame *dialog = GetParam().make();
        (void)w.navigator->push(new DialogRoute(dialog));
        // Pushing shows the dialog over later event turns, so without this wait the grab could run
        // before the button is laid out. A timeout only records a failure and sampling still goes
        // on.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->actionButton()->isVisible(); }, workTimeoutMs));
        QPushButton *action = dialog->actionButton();
        const QImage drawn = action->grab().toImage();
        // x = 6 at half height lies left of the label, so the pixel is button fill rather than
        // glyph edges. For example, a grab 40 px tall is read at (6, 20).
        return drawn.pixelColor(QPoint(6, drawn.height() / 2));
    }
};

TEST_P(DialogActionColourTest, TheActionButtonHasTheColourItsDialogNames)
{
    // 1280 is above the 850 threshold named in ColourCase and 800 is below it, so each call
    // exercises one branch.
    EXPECT_EQ(shownFill(1280).name(), GetParam().wide.name());
    EXPECT_EQ(shownFill(800).name(), GetParam().narrow.name());
}

// The empty first argument gives the instantiation no prefix, so the tests are named by the lambda
// alone.
INSTANTIATE_TEST_SUITE_P(
    , DialogActionColourTest,
    ::testing::Values(
        ColourCase{"CreateFolder",
                   [] { return new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, "1/Anna"); },
                   black, navy},
        ColourCase{"DeleteFolder",
                   [] { return new DeleteFolder(QStringLiteral("Scans"), QStringLiteral("1/Anna/Scans"), "Scans"); },
                   black, navy},
        ColourCase{"DeleteFile", [] { return new DeleteFile(QStringLiteral("knee.jpg"), "1/Anna/Scans/knee.jpg"); },
                   black, navy},
        ColourCase{"RenameFile",
                   [] {
                       return new UpdateFileName(QStringLiteral("Rename File"), "1/Anna/Scans/knee.jpg", "knee.jpg");
                   },
                   black, navy},
        ColourCase{"AddCategory", [] { return new DesktopAddCategory; }, black, black},
        ColourCase{"UpdateCategoryField",
                   [] {
                       CategoryField field;
                       field.id = 7;
                       return new AddCategoryFieldPopUp(field);
                   },
                   black, navy},
        ColourCase{"DeleteCategory", [] { return new DeleteCategoryPopUp(7, QStringLiteral("Lab results")); }, black,
                   navy},
        ColourCase{"DeleteCategoryField",
                   [] { return new DeleteCategoryFieldPopUp(7, QStringLiteral("Blood group")); }, black, navy},
        ColourCase{"DeleteRecord",
                   [] { return new DeletePatients("1/Anna", QStringLiteral("12"), QStringLiteral("Anna")); },
                   black, black},
        ColourCase{"AddDisease", [] { return new DesktopAddDiseases; }, black, black},
        ColourCase{"DeleteDisease", [] { return new DeleteDiseases(7, QStringLiteral("Asthma")); }, black,
                   black}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
