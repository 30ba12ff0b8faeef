#pragma once

#include "localpages/local_tree.h"
#include "support/local_pages_services.h"
#include "support/qstring_printer.h"
#include "support/test_window.h"

#include "framework/page_route.h"
#include "view/local/local_bulk_actions.h"
#include "view/local/local_row_list.h"

#include <QTest>
#include <gtest/gtest.h>

// A shown window whose navigator holds one local page over the fakes, and
// a temporary tree for it to list.
class LocalPagesTest : public LocalPagesServices, public ::testing::Test {
protected:
    // `Page` on top of the window's routes, after its first load has ended.
    template <class Page>
    Page *show()
    {
        auto *page = new Page;
        (void)window.navigator->push(new PageRoute(page));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isLoading(); }, 5000));
        return page;
    }

    // Waits for the page's next load to end after `start` ran.
    template <class Page, class Start>
    bool reloaded(Page *page, Start start)
    {
        bool loaded = false;
        const QMetaObject::Connection connection =
            QObject::connect(page, &Page::loadEnded, page, [&loaded] { loaded = true; });
        start();
        const bool ended = QTest::qWaitFor([&] { return loaded; }, 5000);
        QObject::disconnect(connection);
        return ended;
    }

    // The rows as the list draws them now.
    static QList<LocalRow> rowsOf(const LocalRowList *rows);
    static QStringList namesOf(const LocalRowList *rows);

    // Clicks the viewport of `rows` at `pos`.
    static void click(LocalRowList *rows, QPoint pos);
    // The route on top of the navigator, as `Screen`; null when it is no such screen.
    template <class Screen>
    Screen *topScreen() const
    {
        Route *top = window.navigator->topRoute();
        return top ? top->findChild<Screen *>() : nullptr;
    }
    // Waits until a `Screen` route is on top.
    template <class Screen>
    Screen *waitForScreen()
    {
        Screen *screen = nullptr;
        (void)QTest::qWaitFor([&] { return (screen = topScreen<Screen>()) != nullptr; }, 3000);
        return screen;
    }

    // Answers the delete question on top of the navigator and waits until
    // the action it belongs to has ended.
    void answerDelete(const LocalBulkActions *actions, bool yes);
    // The title of the question on top of the navigator, once there is one.
    QString questionOnTop();

    // The snack bar shown now, or "".
    QString snackText() const;

    LocalTree tree;
    TestWindow window{QSize(1400, 860)};
};
