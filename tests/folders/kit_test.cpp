/*
 * Tests the folders kit widgets: checkbox taps and drawing, header text, the button press and its
 * hit area, the delete dialog's answers and text, and the snack bar queue. Most tests push the
 * widget onto the TestWindow navigator as a page or dialog route and let events run so layout
 * settles. They then click at points mapped into window coordinates. Dialog tests keep the push's
 * task in an Awaited, wait until it finishes, then check its result, where an invalid QVariant
 * means the dialog closed without an answer.
 */
#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/kit/table_header_text.h"
#include "widgets/show_msg.h"
#include "widgets/snack_bar.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One style object is shared by every test, so each widget and the off-screen pictures are built
// from the same sizes.
const KitStyle &style = KitStyle::folders();

// Draws a checkbox off-screen on a white square whose side comes from the style, so that two
// states can be compared pixel for pixel; the value is passed to paint as 1.0 or 0.0.
QImage checkboxPicture(bool value, bool partial)
{
    QImage image(style.checkbox.side, style.checkbox.side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    ModernCheckbox::paint(painter, QRectF(image.rect()), style.checkbox, value ? 1.0 : 0.0, partial);
    return image;
}

TEST(ModernCheckboxTest, ATapAsksForTheOtherValueAndLeavesTheBoxToItsOwner)
{
    TestWindow w;
    auto *box = new ModernCheckbox(style);
    (void)w.navigator->push(new PageRoute(box));
    // Lets the route lay out and show the box before its centre is mapped into window coordinates.
    QCoreApplication::processEvents();
    QList<bool> asked;
    QObject::connect(box, &ModernCheckbox::changed, [&asked](bool value) { asked.append(value); });

    const QPoint centre = box->mapTo(&w.window, box->rect().center());
    w.click(centre);
    // The first tap emitted changed(true) but left the value false; the test then sets true
    // itself, as an owner would, so the second tap asks for false.
    EXPECT_FALSE(box->value()) << "the owner decides";
    box->setValue(true);
    w.click(centre);
    EXPECT_EQ(asked, (QList<bool>{true, false}));
    // The pixel checks below take (11, 11) as the centre of a box of this size.
    EXPECT_EQ(box->size(), QSize(22, 22));
}

TEST(ModernCheckboxTest, TheCheckMarkWinsOverThePartialMark)
{
    // A checked box draws the same with or without the partial flag, so partial only shows on an
    // unchecked box.
    EXPECT_EQ(checkboxPicture(true, true), checkboxPicture(true, false));
    const QImage partial = checkboxPicture(false, true);
    const QImage empty = checkboxPicture(false, false);
    EXPECT_NE(partial, empty);
    // The partial mark is a black square in the middle, the ticked box is
    // black all over but for the white tick.
    const QPoint centre(11, 11);
    EXPECT_EQ(partial.pixelColor(centre), QColor(Qt::black));
    EXPECT_EQ(empty.pixelColor(centre), QColor(Qt::white));
    // (4, 17) lies inside the checked box but off the tick, so it must be black.
    EXPECT_EQ(checkboxPicture(true, false).pixelColor(QPoint(4, 17)), QColor(Qt::black));
}

TEST(TableHeaderTextTest, ShowsItsTitleUpperCased)
{
    const TableHeaderText title(style, QStringLiteral("Registration Date"));
    EXPECT_EQ(title.text(), QStringLiteral("REGISTRATION DATE"));
    // Plain text keeps the upper-cased title from being read as rich text.
    EXPECT_EQ(title.textFormat(), Qt::PlainText);
}

TEST(ModernButtonTest, APressAndReleaseRunsOnceAndReturnsToFullSize)
{
    TestWindow w;
    auto *screen = new QWidget;
    auto *button = new ModernButton(style, QIcon(QStringLiteral(":/view/details/icons/create_new_folder.svg")),
                                    QStringLiteral("New Folder"), screen);
    // Moving the button in from the page edge leaves room to click the shadow margin at its own
    // (2, 2) further down.
    button->move(40, 40);
    (void)w.navigator->push(new PageRoute(screen));
    QCoreApplication::processEvents();
    int taps = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&taps] { ++taps; });

    const QPoint centre = button->mapTo(&w.window, button->rect().center());
    // Press and release are sent apart so the pressed state can be seen between them.
    QTest::mousePress(w.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    // The scale changes over time, so QTRY_COMPARE polls the event loop until it reaches the
    // pressed value.
    QTRY_COMPARE(button->scale(), ModernButton::pressedScale);
    // A press alone must not emit clicked; the tap counts only on release.
    EXPECT_EQ(taps, 0);
    QTest::mouseRelease(w.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(taps, 1);
    QTRY_COMPARE(button->scale(), 1.0);

    // The room of the shadow is no part of the button.
    w.click(button->mapTo(&w.window, QPoint(2, 2)));
    EXPECT_EQ(taps, 1);
}

// One dialog case: name becomes the test's suffix, pressDelete picks which button is clicked, and
// result is the value the push must end with.
struct DeleteAnswer {
    const char *name;
    bool pressDelete;
    QVariant result;
};

class ModernDeleteDialogTest : public ::testing::TestWithParam<DeleteAnswer> {};

TEST_P(ModernDeleteDialogTest, ClosesWithTheAnswerOfItsButton)
{
    TestWindow w(QSize(1000, 700));
    auto *dialog = new ModernDeleteDialog(style, QStringLiteral("Delete Folder?"), QStringLiteral("Scans"),
                                          QIcon(QStringLiteral(":/view/details/icons/delete_forever.svg")));
    Awaited answer(w.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Closes)));
    QCoreApplication::processEvents();
    // The card has a fixed width of 420 inside the 1000 wide window.
    EXPECT_EQ(dialog->cardRect().width(), 420);

    DialogButton *button = GetParam().pressDelete ? dialog->deleteButton() : dialog->cancelButton();
    w.click(button->mapTo(&w.window, button->rect().center()));
    // Closing and delivering the answer may take event-loop turns, so the wait allows up to 2000
    // ms.
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.done(); }, 2000));
    EXPECT_EQ(answer.result(), GetParam().result);
}

// The name lambda turns each case into a readable suffix, such as
// Buttons/ModernDeleteDialogTest.ClosesWithTheAnswerOfItsButton/Delete.
INSTANTIATE_TEST_SUITE_P(Buttons, ModernDeleteDialogTest,
                         ::testing::Values(DeleteAnswer{"Delete", true, QVariant(true)},
                                           DeleteAnswer{"Cancel", false, QVariant(false)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ModernDeleteDialogTextTest, AsksWithTheNameBetweenDoubleQuotes)
{
    // No window or route is needed, since only the texts are read.
    const ModernDeleteDialog dialog(style, QStringLiteral("Delete Folder?"), QStringLiteral("Scans"), QIcon());
    EXPECT_EQ(dialog.title(), QStringLiteral("Delete Folder?"));
    EXPECT_EQ(dialog.question(), QStringLiteral("Are you sure you want to delete \"Scans\"? This action cannot be undone."));
}

TEST(ModernDeleteDialogTextTest, ATapBesideTheCardClosesWithoutAnAnswer)
{
    TestWindow w(QSize(1000, 700));
    auto *dialog = new ModernDeleteDialog(style, QStringLiteral("Delete Folder?"), QStringLiteral("Scans"), QIcon());
    Awaited answer(w.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Closes)));
    QCoreApplication::processEvents();
    // In the room of the card's shadow, inside the dialog's own box.
    w.click(dialog->mapTo(&w.window, QPoint(4, dialog->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.done(); }, 2000));
    // An invalid QVariant tells this close apart from Cancel's false.
    EXPECT_FALSE(answer.result().isValid());
}

} // namespace

namespace {

// The page's snack bars come after the dialogs' toasts in the same top
// layer; the bar's queue must not take a toast for itself.
TEST(SnackBarQueueTest, ABarAfterAToastInTheSameWindowIsShownAndFound)
{
    TestWindow w;
    auto *screen = new QWidget;
    (void)w.navigator->push(new PageRoute(screen));
    QCoreApplication::processEvents();
    // A toast is put into the overlay first, so the bar queue must skip it when it looks for its
    // current bar.
    showMsg(QStringLiteral("Folder created successfully"), screen);
    SnackBar::show(screen, QStringLiteral("Folder created successfully"), SnackBar::Kind::success);
    SnackBar::show(screen, QStringLiteral("second"), SnackBar::Kind::failure, 50);
    // The first bar is still current; "second" waits behind it.
    SnackBar *bar = SnackBar::current(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Folder created successfully"));
    // Bars and toasts share the window overlay as parent.
    EXPECT_EQ(bar->parentWidget(), w.overlay);
}

} // namespace
