/*
 * Tests that Return and keypad Enter press the focused control exactly once, and press nothing
 * else on the page. A Control pairs what goes on the page, the widget that takes focus and a count
 * of how often it acted; counted builds one from a button's clicks. The ReturnKey fixture lays the
 * control under an "other" button on a page pushed onto a TestWindow's navigator, focuses it and
 * then sends keys through the window as the platform does. A parameterised suite crosses six of
 * the app's controls with both keys. Other tests cover an app root inside a host window, a held
 * key, a disabled button, modifiers and a line edit.
 */
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/page_route.h"
#include "model/response/disease.h"
#include "view/home/create_option_tile.h"
#include "view/main/sidebar_item.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/dialog_frame.h"
#include "widgets/main_view_style.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A control of the app, what holds it on a page, and how many times it has
// acted.
struct Control {
    // What is added to the page: the control itself, or a frame that holds it.
    QWidget *place;
    QWidget *widget;
    std::function<int()> acted;
};

// A button counted by its clicks, standing on the page itself or in `place`.
Control counted(QAbstractButton *button, QWidget *place = nullptr)
{
    // Shared so the slot and the acted function still see one count after counted returns; the
    // button is the connection's context, so the slot is dropped with the button.
    auto clicks = std::make_shared<int>(0);
    QObject::connect(button, &QAbstractButton::clicked, button, [clicks] { ++*clicks; });
    return {place ? place : button, button, [clicks] { return *clicks; }};
}

struct ControlCase {
    const char *name;
    std::function<Control()> make;
};

void PrintTo(const ControlCase &c, std::ostream *os)
{
    *os << c.name;
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// A page holding the control under test beside another button, which no
// key meant for the control may press.
class ReturnKey : public ::testing::Test {
protected:
    // Lays out the page, counts presses of other, and waits until the control really has the
    // focus, failing the test if it never gets it.
    void show(const Control &control)
    {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->addWidget(other);
        column->addWidget(control.place);
        column->addStretch();
        QObject::connect(other, &QPushButton::clicked, other, [this] { ++otherPresses; });
        (void)w.navigator->push(new PageRoute(page));
        // Tab focus gives the focus the same way keyboard navigation does.
        control.widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.widget->hasFocus(); }, workTimeoutMs));
    }

    // The key as the platform delivers it: to the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the window, not the widget, so the key takes Qt's normal route to whichever
        // widget has the focus.
        QTest::keyClick(w.window.windowHandle(), key, modifiers);
    }

    // Down, repeated while held, then up, as a held key arrives.
    void hold(Qt::Key key)
    {
        // Sent straight to the focused widget; the three release/press pairs in between carry the
        // auto-repeat flag and the text a real Return brings, and none of them may press again.
        QWidget *focus = QApplication::focusWidget();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(focus, &down);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeatedUp(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(focus, &repeatedUp);
            QKeyEvent repeatedDown(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(focus, &repeatedDown);
        }
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(focus, &up);
    }

    TestWindow w{QSize(1280, 820)};
    QPushButton *other = new QPushButton(QStringLiteral("Other"));
    int otherPresses = 0;
};

// Each control case is run with each key case.
class EveryControl : public ReturnKey, public ::testing::WithParamInterface<std::tuple<ControlCase, KeyCase>> {};

// Return and the keypad's Enter press the focused control once, as Space
// does, and nothing else on the page.
TEST_P(EveryControl, ReturnPressesTheFocusedControlOnce)
{
    const auto &[control, key] = GetParam();
    const Control shown = control.make();
    show(shown);
    press(key.key, key.modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.acted(), 1);
    EXPECT_EQ(otherPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , EveryControl,
    ::testing::Combine(
        ::testing::Values(
            ControlCase{"AddPatient",
                        [] {
                            return counted(new CustomButton(QStringLiteral("Add Patient"), 48, 200, 12, [] {},
                                                            Qt::black, Qt::white, 16, 600));
                        }},
            ControlCase{"Create",
                        [] {
                            auto *frame = new DialogFrame(QStringLiteral("Create New Folder"), QStringLiteral("Create"));
                            // The frame goes on the page, while its action button takes the focus
                            // and is counted.
                            return counted(frame->actionButton(), frame);
                        }},
            ControlCase{"CreateNewTile",
                        [] { return counted(new CreateOptionTile(RecordKindStyle::of(UseCaseType::research))); }},
            ControlCase{"Logout",
                        [] {
                            return counted(new SidebarItem(MainViewStyle::icon(QStringLiteral("logout")),
                                                           QStringLiteral("Logout"), true, {}));
                        }},
            ControlCase{"Switch", [] { return counted(new ToggleSwitch); }},
            ControlCase{"DropDown",
                        [] {
                            auto *box = new CustomDropDownWithSearch([] { return QList<Disease>(); }, std::nullopt,
                                                                     [](const Disease &) {}, [] {});
                            // The drop-down has no click to count: it has acted once if it is
                            // open.
                            return Control{box, box, [box] { return box->isOpen() ? 1 : 0; }};
                        }}),
        ::testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                          KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier})),
    [](const auto &info) {
        // Test names join both parts, as in "Create_KeypadEnter".
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The application's root is not a window of its own: the runner's main
// window holds it. Return still reaches a focused button there.
TEST(ReturnKeyInAHostWindow, PressesAFocusedButtonOfTheAppInside)
{
    // Built by hand, without TestWindow: mainWindow holds appRoot, which holds a Navigator and an
    // OverlayHost, so the app's root is a child widget and not a window.
    QWidget mainWindow;
    auto *appRoot = new QWidget(&mainWindow);
    auto *outer = new QVBoxLayout(&mainWindow);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(appRoot);
    auto *inner = new QVBoxLayout(appRoot);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator;
    inner->addWidget(navigator);
    new OverlayHost(appRoot);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const Control button = counted(new CustomButton(QStringLiteral("Add New"), 48, 200, 12, [] {}, Qt::black,
                                                    Qt::white, 16, 600));
    column->addWidget(button.widget);
    (void)navigator->push(new PageRoute(page));
    mainWindow.resize(1280, 820);
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    button.widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.widget->hasFocus(); }, workTimeoutMs));

    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_Return);
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    // One press from each key.
    EXPECT_EQ(button.acted(), 2);
}

TEST_F(ReturnKey, AHeldKeyPressesOnce)
{
    const Control button = counted(new QPushButton(QStringLiteral("Save")));
    show(button);
    hold(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.acted(), 1);
    // After the key is released, a fresh press counts again.
    press(Qt::Key_Return);
    EXPECT_EQ(button.acted(), 2) << "the next press presses again";
}

TEST_F(ReturnKey, ADisabledButtonDoesNothing)
{
    const Control button = counted(new QPushButton(QStringLiteral("Save")));
    show(button);
    // Disabled only after it took the focus, so the key still goes to it.
    button.widget->setEnabled(false);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.acted(), 0);
}

TEST_F(ReturnKey, ReturnWithAModifierPressesNothing)
{
    const Control button = counted(new QPushButton(QStringLiteral("Save")));
    show(button);
    // Control and Alt both stop Return from pressing.
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_Return, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.acted(), 0);
}

// A field keeps Enter for itself and takes no space for it.
TEST_F(ReturnKey, AFieldKeepsTheKey)
{
    auto *field = new QLineEdit;
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, field, [&returns] { ++returns; });
    show(Control{field, field, [] { return 0; }});
    // The typed text must stay unchanged by either key, and returnPressed must fire once for each,
    // so the field neither inserts anything for the key nor lets it reach other.
    QTest::keyClicks(field, QStringLiteral("Anna"));
    press(Qt::Key_Return);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(field->text(), QStringLiteral("Anna"));
    EXPECT_EQ(otherPresses, 0);
}

} // namespace
