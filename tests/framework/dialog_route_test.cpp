/*
 * Tests DialogRoute pushed over a page: the box is centred on a scrim that fills the navigator,
 * and input outside the box never reaches the page. A scrim tap or Escape closes the dialog as set
 * by ScrimTap and the declared cancel control, and the result reaches the caller through the push.
 * Focus moves into the box on push, Tab and Backtab stay inside it, and focus returns to the page
 * on close. The fixture's page always lies beneath, so depth 1 means the dialog closed and 2 that
 * it stayed.
 */
#include "support/qstring_printer.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A 300 by 200 dialog box with two inputs and a button that closes it with
// the first input's text.
struct Box {
    Box()
        : widget(new QWidget)
        , first(new QLineEdit(widget))
        , second(new QLineEdit(widget))
        , ok(new QPushButton(QStringLiteral("OK"), widget))
    {
        widget->setFixedSize(300, 200);
        auto *layout = new QVBoxLayout(widget);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        // The button leaves the route found from the box widget with the first field's text as the
        // result; using widget as context ties the connection to its life.
        QObject::connect(ok, &QPushButton::clicked, widget, [this] { Route::of(widget)->leave(first->text()); });
    }

    QWidget *widget;
    QLineEdit *first;
    QLineEdit *second;
    QPushButton *ok;
};

class DialogRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page's button and input geometries are used directly as window points by the tests
        // below.
        auto *screen = new QWidget;
        pageButton = new QPushButton(QStringLiteral("Beneath"), screen);
        pageButton->setGeometry(10, 10, 120, 40);
        pageInput = new QLineEdit(screen);
        pageInput->setGeometry(10, 60, 120, 30);
        (void)w.navigator->push(new PageRoute(screen));
    }

    TestWindow w;
    QPushButton *pageButton = nullptr;
    QLineEdit *pageInput = nullptr;
};

TEST_F(DialogRouteTest, TheBoxIsCentredOnAScrimAndItsResultComesBackThroughThePush)
{
    Box box;
    auto *route = new DialogRoute(box.widget);
    Awaited shown(w.navigator->push(route));

    // The route fills the whole navigator, so the scrim covers the page.
    EXPECT_EQ(route->geometry(), w.navigator->rect());
    EXPECT_EQ(box.widget->size(), QSize(300, 200));
    // The fixed 300 by 200 box is centred on the route.
    EXPECT_EQ(box.widget->geometry().center(), route->rect().center());
    EXPECT_EQ(DialogRoute::scrimColor(), QColor(0, 0, 0, 138));
    EXPECT_TRUE(w.navigator->routes().first()->isVisible()) << "the page stays visible beneath the scrim";

    box.first->setText(QStringLiteral("typed"));
    // The click goes straight to the button, not through window coordinates.
    QTest::mouseClick(box.ok, Qt::LeftButton);
    QTRY_VERIFY(shown.done());
    EXPECT_EQ(shown.result().toString(), "typed");
}

struct ScrimCase {
    const char *name;
    DialogRoute::ScrimTap scrimTap;
    bool closes;
};

// gtest prints the case by its name in failure messages.
void PrintTo(const ScrimCase &c, std::ostream *os)
{
    *os << c.name;
}


class DialogScrimTest : public DialogRouteTest, public ::testing::WithParamInterface<ScrimCase> {};

TEST_P(DialogScrimTest, ATapOnTheScrimClosesOnlyWhereTheCallerSaysSo)
{
    Box box;
    Awaited shown(w.navigator->push(new DialogRoute(box.widget, GetParam().scrimTap)));
    QSignalSpy beneath(pageButton, &QPushButton::clicked);

    // The page button lies under the scrim, outside the box.
    w.click(pageButton->geometry().center());
    QCoreApplication::processEvents();

    EXPECT_EQ(beneath.count(), 0) << "input outside the box never reaches the page";
    EXPECT_EQ(w.navigator->depth(), GetParam().closes ? 1 : 2);
    // The wait runs only when the dialog really closed, so a failed depth check doesn't wait on a
    // push that never ends.
    if (GetParam().closes && w.navigator->depth() == 1) {
        QTRY_VERIFY(shown.done());
        // A scrim close gives an invalid result, not a string.
        EXPECT_FALSE(shown.result().isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(, DialogScrimTest,
                         ::testing::Values(ScrimCase{"Closes", DialogRoute::ScrimTap::Closes, true},
                                           ScrimCase{"Ignored", DialogRoute::ScrimTap::Ignored, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DialogRouteTest, ATapInsideTheBoxNeverClosesIt)
{
    Box box;
    (void)w.navigator->push(new DialogRoute(box.widget, DialogRoute::ScrimTap::Closes));
    // A point 3 px in from the box's bottom-right corner, still inside the box.
    const QPoint inBox = box.widget->mapTo(&w.window, QPoint(box.widget->width() - 3, box.widget->height() - 3));
    w.click(inBox);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.navigator->depth(), 2);
}

TEST_F(DialogRouteTest, TheFocusMovesIntoTheBoxAndTabKeepsItThere)
{
    pageInput->setFocus();
    ASSERT_TRUE(pageInput->hasFocus());
    Box box;
    (void)w.navigator->push(new DialogRoute(box.widget));
    // The push moved the focus from the page input into the box's first field.
    EXPECT_TRUE(box.first->hasFocus());

    QStringList visited;
    // Six Tabs, twice the box's three controls, so the focus must wrap at least once while staying
    // inside.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && box.widget->isAncestorOf(focus)) << "Tab left the box at step " << i;
        visited << focus->metaObject()->className();
    }
    EXPECT_TRUE(visited.contains("QPushButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(box.widget->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(DialogRouteTest, ClosingTheDialogGivesTheFocusBackToThePage)
{
    pageInput->setFocus();
    Box box;
    auto *route = new DialogRoute(box.widget);
    (void)w.navigator->push(route);
    // leave with no argument closes the route from code, without a click.
    route->leave();
    EXPECT_TRUE(pageInput->hasFocus());
}

// How a box declares its way out.
enum class WayOut { cancel, disabledCancel, hiddenCancel, none };

// One Escape case: how the box declares its way out, the scrim setting, whether Escape closes, and
// the result text expected on close.
struct EscapeCase {
    const char *name;
    WayOut wayOut;
    DialogRoute::ScrimTap scrimTap;
    bool closes;
    // The result the push ends with when it closes.
    const char *result;
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DialogEscapeTest : public DialogRouteTest, public ::testing::WithParamInterface<EscapeCase> {};

// Escape dismisses the top dialog as its declared cancel control does, or,
// without one, as a tap on its scrim does.
TEST_P(DialogEscapeTest, EscapeDismissesTheDialogAsItsWayOutDoes)
{
    Box box;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), box.widget);
    box.widget->layout()->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, box.widget,
                     [&box] { Route::of(box.widget)->leave(QStringLiteral("cancelled")); });
    const WayOut wayOut = GetParam().wayOut;
    // With none, the Cancel button still exists but isn't declared, so Escape falls back to the
    // scrim setting.
    if (wayOut != WayOut::none)
        DialogRoute::setCancelControl(cancel);
    cancel->setEnabled(wayOut != WayOut::disabledCancel);
    cancel->setHidden(wayOut == WayOut::hiddenCancel);
    Awaited shown(w.navigator->push(new DialogRoute(box.widget, GetParam().scrimTap)));
    // The focused field doesn't take Escape, so the key reaches the dialog's handling.
    ASSERT_TRUE(box.first->hasFocus());

    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);

    EXPECT_EQ(w.navigator->depth(), GetParam().closes ? 1 : 2);
    if (GetParam().closes && w.navigator->depth() == 1) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.done(); }, workTimeoutMs));
        // A scrim-style close gives an invalid QVariant, whose toString is the empty string in the
        // table.
        EXPECT_EQ(shown.result().toString(), GetParam().result);
    }
}

// A declared cancel that is disabled or hidden keeps Escape from closing, even over a closing
// scrim; without one, Escape closes only where scrim taps do.
INSTANTIATE_TEST_SUITE_P(
    , DialogEscapeTest,
    ::testing::Values(
        EscapeCase{"Cancel", WayOut::cancel, DialogRoute::ScrimTap::Ignored, true, "cancelled"},
        EscapeCase{"CancelOverAClosingScrim", WayOut::cancel, DialogRoute::ScrimTap::Closes, true, "cancelled"},
        EscapeCase{"DisabledCancel", WayOut::disabledCancel, DialogRoute::ScrimTap::Closes, false, ""},
        EscapeCase{"HiddenCancel", WayOut::hiddenCancel, DialogRoute::ScrimTap::Closes, false, ""},
        EscapeCase{"NoCancelClosingScrim", WayOut::none, DialogRoute::ScrimTap::Closes, true, ""},
        EscapeCase{"NoCancelIgnoredScrim", WayOut::none, DialogRoute::ScrimTap::Ignored, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A field that uses Escape itself (to cancel its own editing).
class EscapeTakingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int escapes = 0;

protected:
    // Counts Escape and accepts it, so the key counts as taken by the field; other keys keep
    // QLineEdit behaviour.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Escape)
            return QLineEdit::keyPressEvent(event);
        ++escapes;
        event->accept();
    }
};

TEST_F(DialogRouteTest, AnEscapeTheFocusedWidgetTakesClosesNothing)
{
    Box box;
    auto *edit = new EscapeTakingEdit(box.widget);
    box.widget->layout()->addWidget(edit);
    (void)w.navigator->push(new DialogRoute(box.widget, DialogRoute::ScrimTap::Closes));
    edit->setFocus();
    // The field takes this Escape, so depth stays 2.
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(edit->escapes, 1);
    EXPECT_EQ(w.navigator->depth(), 2);

    box.first->setFocus();
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    // A plain field doesn't take Escape; with no cancel control and a closing scrim, the dialog
    // closes.
    EXPECT_EQ(w.navigator->depth(), 1);
}

// A box whose middle is a scroll area holding two fields over blank room:
// "x" above it, "a" and "b" in it, "y" under it.
struct ScrollingBox {
    ScrollingBox()
        : widget(new QWidget)
        , x(new QLineEdit(widget))
        , holder(new QScrollArea(widget))
        , y(new QPushButton(QStringLiteral("y"), widget))
    {
        // The box is 300 by 320; the scroll area gets stretch 1 and the inner stretch pushes a and
        // b to the top, leaving blank room under them.
        widget->setFixedSize(300, 320);
        auto *content = new QWidget;
        a = new QLineEdit(content);
        b = new QLineEdit(content);
        auto *inner = new QVBoxLayout(content);
        inner->addWidget(a);
        inner->addWidget(b);
        inner->addStretch();
        holder->setWidgetResizable(true);
        holder->setWidget(content);
        auto *layout = new QVBoxLayout(widget);
        layout->addWidget(x);
        layout->addWidget(holder, 1);
        layout->addWidget(y);
    }

    QWidget *widget;
    QLineEdit *x;
    QScrollArea *holder;
    // a and b start null because they are made in the body, as children of the content widget.
    QLineEdit *a = nullptr;
    QLineEdit *b = nullptr;
    QPushButton *y;
};

struct UnvisitedCase {
    const char *name;
    // Leaves the focus on something Tab does not visit.
    std::function<void(TestWindow &, ScrollingBox &)> leaveFocus;
    Qt::Key key;
    // The control the key goes to.
    std::function<QWidget *(ScrollingBox &)> to;
};

void PrintTo(const UnvisitedCase &c, std::ostream *os)
{
    *os << c.name;
}

class TabFromUnvisited : public DialogRouteTest, public ::testing::WithParamInterface<UnvisitedCase> {};

// From where the focus stands on nothing Tab visits, Tab and Backtab go to
// the next and the previous control in reading order, skipping none.
TEST_P(TabFromUnvisited, GoesToTheNeighbourInReadingOrder)
{
    ScrollingBox box;
    auto *route = new DialogRoute(box.widget);
    (void)w.navigator->push(route);
    // Waits until the box is shown and the first field x holds the focus before moving it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.widget->isVisible() && box.x->hasFocus(); }, workTimeoutMs));
    GetParam().leaveFocus(w, box);
    QTest::keyClick(w.window.windowHandle(), GetParam().key);
    EXPECT_EQ(QApplication::focusWidget(), GetParam().to(box));
}

INSTANTIATE_TEST_SUITE_P(
    , TabFromUnvisited,
    ::testing::Values(
        UnvisitedCase{"BlankScrollArea",
                      [](TestWindow &w, ScrollingBox &box) {
                          // A click 10 px above the scroll area's bottom, in the blank room below
                          // a and b, leaves the focus on the scroll area itself.
                          w.click(box.holder->mapTo(&w.window, QPoint(box.holder->width() / 2, box.holder->height() - 10)));
                          ASSERT_EQ(QApplication::focusWidget(), box.holder);
                      },
                      Qt::Key_Tab, [](ScrollingBox &box) -> QWidget * { return box.a; }},
        UnvisitedCase{"BlankScrollAreaBackwards",
                      [](TestWindow &w, ScrollingBox &box) {
                          w.click(box.holder->mapTo(&w.window, QPoint(box.holder->width() / 2, box.holder->height() - 10)));
                          ASSERT_EQ(QApplication::focusWidget(), box.holder);
                      },
                      Qt::Key_Backtab, [](ScrollingBox &box) -> QWidget * { return box.x; }},
        UnvisitedCase{"AFieldThatLetTheFocusGo",
                      [](TestWindow &, ScrollingBox &box) {
                          box.a->setFocus();
                          // After clearFocus the focus must still rest on something inside a
                          // route.
                          box.a->clearFocus();
                          ASSERT_TRUE(QApplication::focusWidget() && Route::of(QApplication::focusWidget()))
                              << "the dialog keeps the focus";
                      },
                      Qt::Key_Tab, [](ScrollingBox &box) -> QWidget * { return box.b; }},
        UnvisitedCase{"AFieldThatLetTheFocusGoBackwards",
                      [](TestWindow &, ScrollingBox &box) {
                          box.b->setFocus();
                          box.b->clearFocus();
                      },
                      Qt::Key_Backtab, [](ScrollingBox &box) -> QWidget * { return box.a; }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
