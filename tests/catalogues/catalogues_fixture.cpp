/*
 * Helpers behind the catalogue test fixture. ScopedHome points HOME at a temporary folder for the
 * fixture's life. CataloguesTest's methods script the fake REST server with one-off or held
 * answers, read what it recorded, wait on calls and loads, and drive the window's navigator, list
 * rows and toasts.
 */
#include "catalogues/catalogues_fixture.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "widgets/catalogue/catalogue_list_page.h"
#include "widgets/catalogue/catalogue_row_delegate.h"
#include "widgets/toast.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>

// The old HOME is read in the initialiser list, before the body replaces it.
ScopedHome::ScopedHome()
    : m_previous(qgetenv("HOME"))
{
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

ScopedHome::~ScopedHome()
{
    qputenv("HOME", m_previous);
}

QString ScopedHome::downloads() const
{
    return m_home.filePath(QStringLiteral("Downloads"));
}

// Matching by path suffix keeps "list-category-field/" out of "list-category/" results.
// Json::parse throws on a body that is not JSON.
std::vector<CataloguesTest::Json> CataloguesTest::bodies(const std::string &call) const
{
    std::vector<Json> found;
    for (const RecordedRequest &request : rest.requests()) {
        if (request.path.size() >= call.size() &&
            request.path.compare(request.path.size() - call.size(), call.size(), call) == 0)
            found.push_back(Json::parse(request.body));
    }
    return found;
}

void CataloguesTest::answerNext(const std::string &call, int status, const std::string &body)
{
    FakeFault fault;
    fault.pathPattern = ".*/" + call;
    fault.nth = 1;
    fault.status = status;
    fault.body = body;
    rest.addFault(fault);
}

// A refusal is HTTP 200 with meta code 400, success false and null data.
void CataloguesTest::refuseNext(const std::string &call, const std::string &message)
{
    answerNext(call, 200,
               Json{{"meta", {{"code", 400}, {"success", false}, {"message", message}}}, {"data", nullptr}}.dump());
}

void CataloguesTest::holdAll(const std::string &call)
{
    FakeFault fault;
    fault.pathPattern = ".*/" + call;
    fault.hold = true;
    rest.addFault(fault);
}

// Returns false when fewer than `count` calls arrive within workTimeoutMs.
bool CataloguesTest::waitForCalls(const std::string &call, int count)
{
    return QTest::qWaitFor([&] { return restCalls(call) >= count; }, workTimeoutMs);
}

// Any state but loading counts as loaded, failed and empty included.
bool CataloguesTest::waitLoaded(CatalogueListPage *page)
{
    return QTest::qWaitFor([page] { return page->content() != CatalogueListPage::Content::loading; }, workTimeoutMs);
}

QWidget *CataloguesTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}

QStringList CataloguesTest::toastTexts() const
{
    QStringList texts;
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        texts.append(toast->content().title.trimmed() + QStringLiteral(": ") + toast->content().message.trimmed());
    return texts;
}

// ASSERT_TRUE here returns only from clickRow, not from the calling test.
void CataloguesTest::clickRow(CatalogueListPage *page, int row, RowPart part)
{
    QListView *view = page->listView();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    ASSERT_TRUE(rect.isValid());
    QPoint at;
    switch (part) {
    case RowPart::edit:
        at = page->rowDelegate()->actionRect(rect, CatalogueRowDelegate::Action::edit).center();
        break;
    case RowPart::remove:
        at = page->rowDelegate()->actionRect(rect, CatalogueRowDelegate::Action::remove).center();
        break;
    case RowPart::elsewhere:
        // An offset from the row's top-left corner, away from the action icons.
        at = QPoint(rect.left() + 30, rect.top() + 20);
        break;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Runs pending events so any dialog or navigation the click starts is in place before the test
    // checks.
    QCoreApplication::processEvents();
}

QStringList CataloguesTest::shownTitles(const CatalogueListPage *page)
{
    QStringList titles;
    for (const int index : page->list().shown())
        titles.append(page->list().entries().at(index).title.value_or(QStringLiteral("<none>")));
    return titles;
}

void CataloguesTest::pushPage(QWidget *page)
{
    (void)window.navigator->push(new PageRoute(page));
    // Runs pending events so the pushed route is shown before the test goes on.
    QCoreApplication::processEvents();
}
