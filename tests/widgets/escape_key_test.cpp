#include "support/qstring_printer.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "widgets/confirm_dialog.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/dialog_frame.h"
#include "widgets/drop_down_list_layer.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

namespace {

// A kit dialog's box and the control that closes it without acting.
struct EscapeBox {
    QWidget *box;
    QAbstractButton *cancel;
};

// A frame whose "Cancel" leaves with `result`, as the pages' frames do.
EscapeBox frameBox(const QVariant &result, bool busy)
{
    auto *frame = new DialogFrame(QStringLiteral("Rename"), QStringLiteral("Save"));
    frame->body()->addWidget(new QLineEdit);
    QObject::connect(frame->cancelButton(), &QPushButton::clicked, frame,
                     [frame, result] { Route::of(frame)->leave(result); });
    if (busy) {
        // What a dialog does while its operation runs.
        frame->setBusy(true);
        frame->cancelButton()->setEnabled(false);
    }
    return {frame, frame->cancelButton()};
}

struct EscapeCase {
    const char *name;
    std::function<EscapeBox()> make;
    DialogRoute::ScrimTap scrimTap;
    // Whether Escape closes it at all.
    bool escapeCloses;
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class EscapeKeyTest : public ::testing::TestWithParam<EscapeCase> {
protected:
    void SetUp() override
    {
        auto *screen = new QWidget;
        pageInput = new QLineEdit(screen);
        (void)w.navigator->push(new PageRoute(screen));
        pageInput->setFocus();
    }

    void pressEscape() { QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape); }

    struct Ending {
        bool closed;
        QVariant result;
    };

    // Opens a dialog of the case and closes it by `close`; the dialog goes
    // away (or stays) and its push ends with what that gave.
    Ending openAndClose(const std::function<void(QAbstractButton *cancel)> &close)
    {
        const EscapeBox made = GetParam().make();
        Awaited shown(w.navigator->push(new DialogRoute(made.box, GetParam().scrimTap)));
        QCoreApplication::processEvents();
        close(made.cancel);
        // A dialog leaves the stack at once; its push ends at the next turns.
        const bool closed = w.navigator->depth() == 1;
        if (!closed)
            w.navigator->pop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.done(); }, workTimeoutMs));
        return {closed, shown.result()};
    }

    TestWindow w{QSize(1280, 820)};
    QLineEdit *pageInput = nullptr;
};

// Escape does what the dialog's own "Cancel" does, with the same result,
// and nothing while that control is disabled or where only a button may
// answer.
TEST_P(EscapeKeyTest, EscapeDoesWhatTheDialogsCancelDoes)
{
    const Ending cancelled = openAndClose([](QAbstractButton *cancel) { cancel->click(); });
    const Ending escaped = openAndClose([this](QAbstractButton *) { pressEscape(); });

    EXPECT_EQ(escaped.closed, GetParam().escapeCloses);
    if (escaped.closed) {
        EXPECT_TRUE(cancelled.closed);
        EXPECT_EQ(escaped.result.toString(), cancelled.result.toString());
        EXPECT_EQ(escaped.result.isValid(), cancelled.result.isValid());
    }
    EXPECT_EQ(w.navigator->depth(), 1);
    EXPECT_TRUE(pageInput->hasFocus()) << "the page beneath gets its focus back";
}

ConfirmDialog *leaveQuestion()
{
    ConfirmDialog::Content content;
    content.title = QStringLiteral("Leave?");
    content.confirmText = QStringLiteral("Retry");
    content.cancelText = QStringLiteral("Leave without saving");
    return new ConfirmDialog(content);
}

INSTANTIATE_TEST_SUITE_P(
    , EscapeKeyTest,
    ::testing::Values(
        EscapeCase{"ConfirmDialogAsAsked",
                   [] {
                       ConfirmDialog *box = leaveQuestion();
                       return EscapeBox{box, box->cancelButton()};
                   },
                   DialogRoute::ScrimTap::Closes, true},
        EscapeCase{"ConfirmDialogOnlyAButtonAnswers",
                   [] {
                       ConfirmDialog *box = leaveQuestion();
                       return EscapeBox{box, box->cancelButton()};
                   },
                   DialogRoute::ScrimTap::Ignored, false},
        EscapeCase{"DatePicker",
                   [] {
                       auto *box = new DatePickerDialog(QDate(2026, 12, 17), QDate(2000, 1, 1), QDate(2101, 1, 1));
                       return EscapeBox{box, box->cancelButton()};
                   },
                   DialogRoute::ScrimTap::Ignored, true},
        EscapeCase{"DialogFrame", [] { return frameBox(QStringLiteral("cancelled"), false); },
                   DialogRoute::ScrimTap::Ignored, true},
        EscapeCase{"BusyDialogFrame", [] { return frameBox(QStringLiteral("cancelled"), true); },
                   DialogRoute::ScrimTap::Ignored, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Every press closes the window's top layer and only that one: an open
// drop-down list before the dialog it belongs to, a dialog before the one
// beneath, and nothing once only the page is left.
TEST(EscapeLayers, EachPressClosesOnlyTheTopLayer)
{
    TestWindow w(QSize(1280, 820));
    (void)w.navigator->push(new PageRoute(new QWidget));
    const EscapeBox lower = frameBox(QStringLiteral("lower cancelled"), false);
    Awaited lowerShown(w.navigator->push(new DialogRoute(lower.box)));
    const EscapeBox upper = frameBox(QStringLiteral("upper cancelled"), false);
    const QPointer<CustomDropDownWithSearch> dropDown = new CustomDropDownWithSearch(
        [] { return QList<Disease>(); }, std::nullopt, [](const Disease &) {}, [] {});
    static_cast<DialogFrame *>(upper.box)->body()->addWidget(dropDown);
    Awaited upperShown(w.navigator->push(new DialogRoute(upper.box)));
    QCoreApplication::processEvents();
    dropDown->openList();
    ASSERT_TRUE(dropDown->isOpen());
    ASSERT_EQ(QApplication::focusWidget(), dropDown->listLayer()) << "the open list takes the keys";

    const auto press = [&w] { QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape); };
    press();
    ASSERT_TRUE(dropDown) << "the dialog went with the list";
    EXPECT_FALSE(dropDown->isOpen());
    EXPECT_TRUE(dropDown->hasFocus()) << "the focus is back on the box";
    QCoreApplication::processEvents();
    EXPECT_EQ(w.navigator->depth(), 3) << "the list closes before its dialog";

    press();
    QTRY_VERIFY_WITH_TIMEOUT(upperShown.done(), workTimeoutMs);
    EXPECT_EQ(upperShown.result().toString(), "upper cancelled");
    EXPECT_EQ(w.navigator->depth(), 2);
    EXPECT_FALSE(lowerShown.done());

    press();
    QTRY_VERIFY_WITH_TIMEOUT(lowerShown.done(), workTimeoutMs);
    EXPECT_EQ(lowerShown.result().toString(), "lower cancelled");

    press();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.navigator->depth(), 1) << "the page stays";
}

} // namespace
