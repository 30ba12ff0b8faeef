/*
 * Tests keyboard handling in the kit's dialogs: what Enter and its variants press, how the
 * spreadsheet dialogs confirm typed text, and the Tab order. FramedDialog wraps a DialogFrame with
 * a one-line and a multi-line field and counts presses of its action and Cancel buttons. It pushes
 * the frame over the page that DialogEnterKeyTest::SetUp has already pushed. Each EnterCase first
 * arranges focus and button state, then sends keys. The test then checks both counters, the
 * multi-line text and that the stack still holds exactly the page and the dialog. Most keys go to
 * the window handle, so Qt routes them to the focused widget as real input would.
 */
#include "support/qstring_printer.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/dialog_route.h"
#include "controller/sheet_duplicate.h"
#include "framework/page_route.h"
#include "widgets/dialog_frame.h"
#include "widgets/excel/column_dialog.h"
#include "widgets/excel/duplicate_sheet_dialog.h"
#include "widgets/excel/image_url_dialog.h"
#include "widgets/single_line_edit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A framed dialog with a one-line and a multi-line field whose action
// button counts its presses, shown over a page.
class FramedDialog {
public:
    // Expects a page already pushed on `window`, so the dialog lands at depth two. The closing
    // processEvents lets the push start showing the frame before a case arranges focus.
    explicit FramedDialog(TestWindow &window)
        : frame(new DialogFrame(QStringLiteral("Notes"), QStringLiteral("Save")))
        , name(new QLineEdit)
        , notes(new QPlainTextEdit)
        , m_window(window)
    {
        // The one-line field sits above the multi-line one, in the order the frame's body receives
        // them.
        frame->body()->addWidget(name);
        frame->body()->addWidget(notes);
        // Both lambdas capture this and use the frame as context object, so they are disconnected
        // when the frame is destroyed. While the frame lives, this object must outlive any click.
        QObject::connect(frame->actionButton(), &QPushButton::clicked, frame, [this] { ++presses; });
        QObject::connect(frame->cancelButton(), &QPushButton::clicked, frame, [this] { ++cancels; });
        (void)window.navigator->push(new DialogRoute(frame));
        QCoreApplication::processEvents();
    }

    // Gives `widget` the focus as a click or Tab does.
    void focus(QWidget *widget)
    {
        // TabFocusReason mimics a Tab or click. The wait is needed because focus only settles once
        // the window is active, and a timeout records a failure without stopping the case.
        widget->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, workTimeoutMs));
    }

    // The key as the platform delivers it: to the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the window handle rather than a widget, so Qt's focus routing and any
        // Enter handling in the dialog take part. A direct send to a field would skip them.
        QTest::keyClick(m_window.window.windowHandle(), key, modifiers);
    }

    DialogFrame *frame;
    QLineEdit *name;
    QPlainTextEdit *notes;
    // Incremented by the action button's clicked signal and compared with EnterCase::presses.
    int presses = 0;
    int cancels = 0;

private:
    // Held by reference, so the TestWindow must outlive this object; it is only used to reach the
    // window handle in press.
    TestWindow &m_window;
};

// One Enter scenario: how to set up, what to press, and the counts and text expected afterwards.
struct EnterCase {
    const char *name;
    // Puts the focus and the primary button in the case's state.
    std::function<void(FramedDialog &)> arrange;
    // Presses the key or keys.
    std::function<void(FramedDialog &)> act;
    // The primary button's presses and Cancel's.
    int presses;
    // Only the cases that focus an enabled Cancel expect 1; BusyDialog focuses Cancel but disables
    // it, so it expects 0.
    int cancels;
    // The multi-line field's text afterwards.
    QString notes;
};

// Lets gtest print a failing case by its name.
void PrintTo(const EnterCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case gets a fresh 1280 x 820 window with a blank page pushed in SetUp, before FramedDialog
// pushes the dialog.
class DialogEnterKeyTest : public ::testing::TestWithParam<EnterCase> {
protected:
    void SetUp() override { (void)w.navigator->push(new PageRoute(new QWidget)); }

    TestWindow w{QSize(1280, 820)};
};

// Enter in a one-line field presses the primary button; on a focused
// button it presses that button.
TEST_P(DialogEnterKeyTest, PressesThePrimaryButtonFromAFieldAndAFocusedButtonItself)
{
    // Built inside the test body, after SetUp, so the page is already on the stack.
    FramedDialog dialog(w);
    GetParam().arrange(dialog);
    GetParam().act(dialog);
    // Lets queued clicks and signal handlers run before the counters are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.presses, GetParam().presses);
    EXPECT_EQ(dialog.cancels, GetParam().cancels);
    EXPECT_EQ(dialog.notes->toPlainText(), GetParam().notes);
    // Neither button pops the stack here, since their clicks only bump counters. A depth other
    // than 2 would therefore mean Enter closed the dialog some other way.
    EXPECT_EQ(w.navigator->depth(), 2) << "Enter never closes the dialog by another button";
}

const auto enter = [](FramedDialog &d) { d.press(Qt::Key_Return); };
// Keypad Enter carries KeypadModifier, as a real keypad key does.
const auto keypadEnter = [](FramedDialog &d) { d.press(Qt::Key_Enter, Qt::KeypadModifier); };
// Down, repeated while held, then up.
const auto heldEnter = [](FramedDialog &) {
    // Captures the widget focused when the lambda runs; every event below goes straight to it,
    // bypassing the window routing that press uses.
    QWidget *focus = QApplication::focusWidget();
    // The first, non-repeated press.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(focus, &down);
    // A held key arrives as release and press pairs flagged with autorep set to true.
    // HeldKeyOnFocusedCancel expects these eight events to click Cancel exactly once.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeatedUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(focus, &repeatedUp);
        QKeyEvent repeatedDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(focus, &repeatedDown);
    }
    // The final release, not flagged as repeated.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(focus, &up);
};

INSTANTIATE_TEST_SUITE_P(
    , DialogEnterKeyTest,
    ::testing::Values(
        EnterCase{"OneLineField", [](FramedDialog &d) { d.focus(d.name); }, enter, 1, 0, QString()},
        EnterCase{"KeypadEnter", [](FramedDialog &d) { d.focus(d.name); },
                  keypadEnter, 1, 0, QString()},
        EnterCase{"EachPressOnce", [](FramedDialog &d) { d.focus(d.name); },
                  [](FramedDialog &d) {
                      // Two separate real presses must each count, so any filtering of held keys
                      // must not swallow a second press.
                      d.press(Qt::Key_Return);
                      d.press(Qt::Key_Return);
                  },
                  2, 0, QString()},
        EnterCase{"AHeldKeyOnce", [](FramedDialog &d) { d.focus(d.name); },
                  [](FramedDialog &d) {
                      d.press(Qt::Key_Return);
                      // A repeated press sent straight to the field, as a held key adds after the
                      // first; it must not press the action button again.
                      QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                      QApplication::sendEvent(d.name, &repeated);
                  },
                  1, 0, QString()},
        EnterCase{"MultiLineFieldTakesALine", [](FramedDialog &d) { d.focus(d.notes); },
                  [](FramedDialog &d) {
                      // The multi-line field keeps Return as a line break. Its text becomes a, a
                      // break, then b, and no button is pressed.
                      d.press(Qt::Key_A);
                      d.press(Qt::Key_Return);
                      d.press(Qt::Key_B);
                  },
                  0, 0, QStringLiteral("a\nb")},
        EnterCase{"DisabledPrimary",
                  [](FramedDialog &d) {
                      // With the primary button disabled, Enter in the field must press nothing
                      // rather than fall back to Cancel.
                      d.frame->actionButton()->setEnabled(false);
                      d.focus(d.name);
                  },
                  enter, 0, 0, QString()},
        EnterCase{"HiddenPrimary",
                  [](FramedDialog &d) {
                      // The same rule holds for a hidden primary button.
                      d.frame->actionButton()->hide();
                      d.focus(d.name);
                  },
                  enter, 0, 0, QString()},
        EnterCase{"FocusedCancel", [](FramedDialog &d) { d.focus(d.frame->cancelButton()); }, enter, 0, 1, QString()},
        EnterCase{"KeypadEnterOnFocusedCancel", [](FramedDialog &d) { d.focus(d.frame->cancelButton()); }, keypadEnter,
                  0, 1, QString()},
        EnterCase{"HeldKeyOnFocusedCancel", [](FramedDialog &d) { d.focus(d.frame->cancelButton()); }, heldEnter, 0, 1,
                  QString()},
        EnterCase{"FocusedPrimary", [](FramedDialog &d) { d.focus(d.frame->actionButton()); }, enter, 1, 0, QString()},
        EnterCase{"BusyDialog",
                  [](FramedDialog &d) {
                      // Focus is placed before Cancel is disabled, since QWidget::setFocus does
                      // nothing on a disabled widget.
                      d.focus(d.frame->cancelButton());
                      // What a dialog does while its operation runs.
                      d.frame->cancelButton()->setEnabled(false);
                      d.frame->actionButton()->setEnabled(false);
                  },
                  enter, 0, 0, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// A box that declares no primary control leaves Enter to its field.
TEST(DialogEnterKeyWithoutPrimary, TheFieldKeepsTheKey)
{
    // A plain widget, not a DialogFrame, so no primary control is declared for Enter.
    TestWindow w(QSize(1280, 820));
    (void)w.navigator->push(new PageRoute(new QWidget));
    auto *box = new QWidget;
    box->setFixedSize(300, 120);
    auto *field = new QLineEdit(box);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(field);
    layout->addWidget(new QPushButton(QStringLiteral("Save"), box));
    int returns = 0;
    // Counts the field's own returnPressed. One press shows the key reached the field rather than
    // being taken by the box or the Save button.
    QObject::connect(field, &QLineEdit::returnPressed, box, [&returns] { ++returns; });
    (void)w.navigator->push(new DialogRoute(box));
    field->setFocus();
    // ASSERT ends the test if focus never arrives, since the key would otherwise land elsewhere.
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, workTimeoutMs));
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

// The spreadsheet's small dialogs close with what was typed when Enter
// confirms it, once, as their buttons do; a refused title keeps the dialog.
struct TypedCase {
    const char *name;
    std::function<QWidget *()> make;
    // Picks the text field out of the widget make returned; each case's static_cast relies on what
    // its own make builds.
    std::function<QLineEdit *(QWidget *)> field;
    QString typed;
    // The result the dialog closes with, as text; empty: it stays open.
    std::function<QString(const QVariant &)> result;
    // The text expected from result; an empty string selects the branch that checks the dialog
    // stayed open.
    QString expected;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.name;
}

// An empty fixture; everything comes from the TypedCase parameter.
class SheetDialogEnter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(SheetDialogEnter, EnterConfirmsWithTheTypedText)
{
    TestWindow w(QSize(1280, 820));
    (void)w.navigator->push(new PageRoute(new QWidget));
    QWidget *dialog = GetParam().make();
    QLineEdit *field = GetParam().field(dialog);
    int finished = 0;
    auto *route = new DialogRoute(dialog);
    // Counts the route's finished signals; two Enters must still give exactly one.
    QObject::connect(route, &Route::finished, route, [&finished] { ++finished; });
    // Awaited follows the push, so the result can be read once the dialog closes.
    Awaited shown(w.navigator->push(route));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, workTimeoutMs));
    // Selecting first makes the typed text replace whatever the field was opened with.
    field->selectAll();
    QTest::keyClicks(field, GetParam().typed);
    // The second Enter checks that confirming happens once: it must not produce another result or
    // finished signal.
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
    // The refused case gets one event pass, then must still show page and dialog with nothing
    // finished.
    if (GetParam().expected.isEmpty()) {
        QCoreApplication::processEvents();
        EXPECT_EQ(w.navigator->depth(), 2);
        EXPECT_EQ(finished, 0);
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.done(); }, workTimeoutMs));
    // AddNewColumn types " Pulse " and expects "Pulse", so the name is trimmed on the way to the
    // result.
    EXPECT_EQ(GetParam().result(shown.result()), GetParam().expected);
    EXPECT_EQ(finished, 1);
}

// QVariant::value returns a default-constructed ColumnConfig when the result holds something else.
QString columnName(const QVariant &result)
{
    return result.value<ColumnConfig>().name;
}

QString copyTitle(const QVariant &result)
{
    return result.value<DuplicateSpreadsheetConfig>().title;
}

// The last case types the source sheet's own title, which the dialog refuses, so expected stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    , SheetDialogEnter,
    ::testing::Values(
        TypedCase{"AddNewColumn", [] { return new ColumnDialog(std::nullopt); },
                  [](QWidget *d) -> QLineEdit * { return static_cast<ColumnDialog *>(d)->nameField(); },
                  QStringLiteral(" Pulse "), columnName, QStringLiteral("Pulse")},
        TypedCase{"ImageUrl", [] { return new ImageUrlDialog(QString()); },
                  [](QWidget *d) -> QLineEdit * { return static_cast<ImageUrlDialog *>(d)->field(); },
                  QStringLiteral("https://example.org/knee.jpg"), [](const QVariant &r) { return r.toString(); },
                  QStringLiteral("https://example.org/knee.jpg")},
        TypedCase{"DuplicateSheet", [] { return new DuplicateSpreadsheetDialog(QStringLiteral("Vitals")); },
                  [](QWidget *d) -> QLineEdit * { return static_cast<DuplicateSpreadsheetDialog *>(d)->titleField(); },
                  QStringLiteral("Vitals 2025"), copyTitle, QStringLiteral("Vitals 2025")},
        TypedCase{"DuplicateSheetUnderItsOwnTitle",
                  [] { return new DuplicateSpreadsheetDialog(QStringLiteral("Vitals")); },
                  [](QWidget *d) -> QLineEdit * { return static_cast<DuplicateSpreadsheetDialog *>(d)->titleField(); },
                  QStringLiteral("Vitals"), copyTitle, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// Tab goes through a dialog as the doctor reads it, whatever the order the
// dialog made its controls in: the frame makes its footer before the body,
// a row holds a button beside a taller one, a plain scroll area is only
// their holder.
TEST(DialogTabOrder, TabFollowsTheReadingOrderAndBacktabGoesBack)
{
    // Builds the controls in an order different from their on-screen order: body after footer, the
    // row made right to left, and a field inside a scroll area.
    TestWindow w(QSize(1280, 820));
    (void)w.navigator->push(new PageRoute(new QWidget));
    auto *frame = new DialogFrame(QStringLiteral("Order"), QStringLiteral("Save"));
    frame->setBoxSizes(QSize(400, 400), QSize(341, 400));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    frame->body()->addWidget(name);
    auto *row = new QHBoxLayout;
    auto *tall = new QPushButton(QStringLiteral("tall"));
    // The two heights give the row's buttons different tops, so the order cannot follow the top
    // edge alone.
    tall->setFixedHeight(44);
    auto *small = new QPushButton(QStringLiteral("small"));
    small->setFixedHeight(24);
    // Made right to left.
    row->addWidget(small);
    row->addWidget(tall);
    // RightToLeft places `tall` left of `small` although `small` was added first; Tab must visit
    // tall first.
    row->setDirection(QBoxLayout::RightToLeft);
    frame->body()->addLayout(row);
    auto *holder = new QScrollArea;
    holder->setWidgetResizable(true);
    auto *inner = new QLineEdit;
    inner->setObjectName(QStringLiteral("inner"));
    holder->setWidget(inner);
    holder->setFixedHeight(60);
    frame->body()->addWidget(holder);
    (void)w.navigator->push(new DialogRoute(frame));
    QCoreApplication::processEvents();
    // Waits for the frame to show and for the row's layout to put tall left of small, which the
    // order below depends on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible() && tall->x() < small->x(); }, workTimeoutMs));

    // Buttons are named by their text and other widgets by objectName; no focus gives an empty
    // string.
    const auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return QString();
        if (auto *button = qobject_cast<QPushButton *>(focus))
            return button->text();
        return focus->objectName();
    };
    // The dialog opens with focus on the first body control.
    EXPECT_EQ(focusName(), QStringLiteral("name")) << "the dialog opens on its first control";
    QStringList forward;
    // Six Tabs visit the five other controls once and wrap back to name. Cancel and Save come last
    // even though the frame made its footer first.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
        forward << focusName();
    }
    EXPECT_EQ(forward, QStringList({"tall", "small", "inner", "Cancel", "Save", "name"}));
    QStringList backward;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Backtab);
        backward << focusName();
    }
    // Backtab from name walks the same cycle in reverse and also wraps.
    EXPECT_EQ(backward, QStringList({"Save", "Cancel", "inner", "small", "tall", "name"}));
}

} // namespace
