#pragma once

#include "support/home_services.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class CatalogueListPage;
class QListView;

// HOME in a temporary folder for as long as it lives, so the Downloads
// folder the export writes to is a scratch one.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();

    QString downloads() const;

private:
    QTemporaryDir m_home;
    QByteArray m_previous;
};

// The signed-in services over the fake REST server, a shown window, and
// what the catalogue tests look at.
class CataloguesTest : public ScopedHome, public HomeServices, public ::testing::Test {
protected:
    // Shows `page` as the window's page.
    template<class Page>
    Page *showPage(Page *page)
    {
        pushPage(page);
        return page;
    }

    // The JSON bodies the REST server received on the path ending in `call`.
    std::vector<Json> bodies(const std::string &call) const;
    // The next request of `call` answers `status` with `body`.
    void answerNext(const std::string &call, int status, const std::string &body);
    // The next request of `call` is refused: 200 with success false.
    void refuseNext(const std::string &call, const std::string &message);
    // Every request of `call` waits until released.
    void holdAll(const std::string &call);
    bool waitForCalls(const std::string &call, int count);
    bool waitLoaded(CatalogueListPage *page);

    // The dialog in the top route, as `Dialog`; null when there is none.
    template<class Dialog>
    Dialog *topDialog() const
    {
        return qobject_cast<Dialog *>(topScreen());
    }
    QWidget *topScreen() const;
    QStringList toastTexts() const;
    // Clicks the button of `action` in the shown row `row`, or the row
    // away from its buttons.
    enum class RowPart { edit, remove, elsewhere };
    void clickRow(CatalogueListPage *page, int row, RowPart part);
    // The titles of the shown rows, in order.
    static QStringList shownTitles(const CatalogueListPage *page);

    TestWindow window{QSize(1400, 900)};

private:
    void pushPage(QWidget *page);
};
