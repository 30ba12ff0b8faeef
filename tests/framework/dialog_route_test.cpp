#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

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

    EXPECT_EQ(route->geometry(), w.navigator->rect());
    EXPECT_EQ(box.widget->size(), QSize(300, 200));
    EXPECT_EQ(box.widget->geometry().center(), route->rect().center());
    EXPECT_EQ(DialogRoute::scrimColor(), QColor(0, 0, 0, 138));
    EXPECT_TRUE(w.navigator->routes().first()->isVisible()) << "the page stays visible beneath the scrim";

    box.first->setText(QStringLiteral("typed"));
    QTest::mouseClick(box.ok, Qt::LeftButton);
    QTRY_VERIFY(shown.done());
    EXPECT_EQ(shown.result().toString(), "typed");
}

struct ScrimCase {
    const char *name;
    DialogRoute::ScrimTap scrimTap;
    bool closes;
};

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

    w.click(pageButton->geometry().center());
    QCoreApplication::processEvents();

    EXPECT_EQ(beneath.count(), 0) << "input outside the box never reaches the page";
    EXPECT_EQ(w.navigator->depth(), GetParam().closes ? 1 : 2);
    if (GetParam().closes) {
        QTRY_VERIFY(shown.done());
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
    EXPECT_TRUE(box.first->hasFocus());

    QStringList visited;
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
    route->leave();
    EXPECT_TRUE(pageInput->hasFocus());
}

} // namespace
