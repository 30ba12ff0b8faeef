#include "folders/folders_fixture.h"

#include "framework/dialog_route.h"
#include "support/wait_bounds.h"
#include "utils/colors.h"
#include "view/details/create_folder.h"
#include "view/details/folder_color_row.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class FolderDialogKeys : public FoldersTest {
protected:
    void press(Qt::Key key) { QTest::keyClick(window.window.windowHandle(), key); }

    // The colour the strip draws just left of swatch `index`, where the ring
    // of the keys' swatch lies.
    static QColor beside(FolderColorRow *row, int index)
    {
        const QRect swatch = row->swatchRect(index);
        return row->swatches()->grab().toImage().pixelColor(swatch.left() - 1, swatch.center().y());
    }

    // Whether swatch `index` is wholly in the strip's view.
    static bool inView(FolderColorRow *row, int index)
    {
        const QRect swatch = row->swatchRect(index).translated(-row->horizontalScrollBar()->value(), 0);
        return row->viewport()->rect().contains(swatch);
    }
};

// The tag colours are worked from the keys: Tab reaches the strip with a
// ring on the chosen colour, Left and Right move the ring and scroll the
// strip without choosing, Space chooses, and the folder gets that colour.
TEST_F(FolderDialogKeys, TheColourStripIsWorkedFromTheKeys)
{
    useBackend(StorageBackend::device);
    auto *dialog = new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record());
    Awaited outcome(window.navigator->push(new DialogRoute(dialog)));
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, workTimeoutMs));
    const QStringList &palette = AppColors::folderColor();
    ASSERT_GT(palette.size(), 12);
    FolderColorRow *row = dialog->colorRow();
    ASSERT_TRUE(dialog->nameField()->hasFocus());
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Visits"));
    const QColor unfocused = beside(row, 0);

    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(row->hasFocus());
    EXPECT_EQ(row->currentIndex(), 0) << "the ring starts on the chosen colour";
    EXPECT_NE(beside(row, 0), unfocused) << "the ring shows";
    EXPECT_LT(beside(row, 0).lightness(), 80);

    for (int i = 0; i < 12; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(row->currentIndex(), 12);
    EXPECT_TRUE(inView(row, 12)) << "the strip scrolls to the ring";
    EXPECT_EQ(row->selected(), std::optional<QString>(palette.first())) << "moving chooses nothing";
    press(Qt::Key_Space);
    EXPECT_EQ(row->selected(), std::optional<QString>(palette.at(12)));
    press(Qt::Key_Left);
    EXPECT_EQ(row->currentIndex(), 11);
    EXPECT_EQ(row->selected(), std::optional<QString>(palette.at(12)));

    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done(); }, workTimeoutMs));
    EXPECT_EQ(storedColour(StorageBackend::device, QStringLiteral("Visits")), palette.at(12));
}

} // namespace
