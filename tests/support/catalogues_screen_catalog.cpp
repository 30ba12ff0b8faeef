/*
 * Builds the catalogue screenshots. Each one starts a main view on a page number with fake
 * services whose list call answers with canned JSON, waits until the list page stops loading, and
 * then may hover a row, type a search or open a dialog. pageShot makes the builder: it sets a
 * fault that answers every request of the call, sets the drive's page and pushes DesktopMainView
 * on a navigator, which deletes the services when it is destroyed. loadedPage is the wait that the
 * preparers run first. dialogShot adds a step that pushes a dialog over the navigator and then
 * runs an optional preparation on the dialog.
 */
#include "support/catalogues_screen_catalog.h"

#include "controller/drive_provider.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "support/home_services.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/main/desktop_main_view.h"
#include "widgets/catalogue/catalogue_list_page.h"
#include "widgets/catalogue/catalogue_row_delegate.h"

#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr QSize cataloguesWindow{1440, 900};
constexpr QSize cataloguesNarrow{800, 900};

// One row of a list answer: its title and its creation and update times as ISO text.
struct Row {
    const char *title;
    const char *created;
    const char *updated;
};

// A list answer of `rows`, in the order given (oldest first, as a server
// may send them).
std::string listAnswer(std::initializer_list<Row> rows)
{
    // Ids count from 1 in the order given, so the first row always gets id 1.
    Json data = Json::array();
    std::int64_t id = 1;
    for (const Row &row : rows) {
        data.push_back({{"id", id++}, {"title", row.title}, {"createdAt", row.created}, {"updatedAt", row.updated}});
    }
    // The rows sit under "data" next to a success meta with code 200. An empty list, as in
    // emptyAnswer, gives "data": [].
    return Json{{"meta", {{"code", 200}, {"success", true}, {"message", "Done"}}}, {"data", data}}.dump();
}

std::string diseaseAnswer()
{
    // The rows include a title with leading spaces and UTF-8 escaped letters, and a very long
    // title.
    return listAnswer({{"Asthma", "2024-01-12T09:00:00.000Z", "2024-01-12T09:00:00.000Z"},
                       {"Type 2 diabetes", "2024-02-03T10:30:00.000Z", "2024-05-20T08:00:00.000Z"},
                       {"Hypertension", "2024-03-05T23:30:00.000Z", "2024-03-05T23:30:00.000Z"},
                       {"  \xc3\xa9rysip\xc3\xa8le", "2024-04-18T14:00:00.000Z", "2024-06-01T10:00:00.000Z"},
                       {"Chronic obstructive pulmonary disease with acute exacerbation",
                        "2024-05-02T11:15:00.000Z", "2024-05-02T11:15:00.000Z"},
                       {"Migraine", "2024-06-21T16:45:00.000Z", "2024-07-01T09:10:00.000Z"},
                       {"Influenza A", "2024-09-09T07:20:00.000Z", "2024-09-10T12:00:00.000Z"}});
}

std::string categoryAnswer()
{
    return listAnswer({{"Lab results", "2024-02-14T09:00:00.000Z", "2024-03-01T10:00:00.000Z"},
                       {"Vital signs", "2024-04-02T12:00:00.000Z", "2024-04-02T12:00:00.000Z"},
                       {"Allergies and intolerances", "2024-06-11T08:30:00.000Z", "2024-08-19T15:00:00.000Z"},
                       {"Follow-up", "2024-10-05T17:40:00.000Z", "2024-10-06T09:00:00.000Z"}});
}

std::string fieldAnswer()
{
    return listAnswer({{"Blood group", "2024-02-14T09:05:00.000Z", "2024-02-14T09:05:00.000Z"},
                       {"Haemoglobin (g/dL)", "2024-02-14T09:06:00.000Z", "2024-05-03T10:00:00.000Z"},
                       {"Fasting glucose (mg/dL)", "2024-03-01T10:00:00.000Z", "2024-03-01T10:00:00.000Z"},
                       {"Cholesterol", "2024-07-22T13:30:00.000Z", "2024-07-22T13:30:00.000Z"},
                       {"Vitamin D", "2024-09-30T08:00:00.000Z", "2024-10-02T11:00:00.000Z"}});
}

std::string emptyAnswer()
{
    return listAnswer({});
}

// Every request of `call` answered with `body` (or with `status` alone).
void answerAll(HomeServices &services, const std::string &call, int status, const std::string &body)
{
    FakeFault fault;
    // The pattern matches any path that ends with the call name, so every request of that call
    // gets this status and body.
    fault.pathPattern = ".*/" + call;
    fault.status = status;
    fault.body = body;
    services.rest.addFault(fault);
}

CategoryData labResults()
{
    CategoryData category;
    category.id = 1;
    category.title = QStringLiteral("Lab results");
    return category;
}

// A main view on `page` whose list call `call` is answered with `body`;
// the services live as long as the navigator.
std::function<QWidget *(QWidget *)> pageShot(int page, const std::string &call, int status, std::string body)
{
    // The lambda captures by value, so each build of the screen makes fresh services with its own
    // copy of the status and body.
    return [=](QWidget *parent) {
        auto *services = new HomeServices;
        answerAll(*services, call, status, body);
        // Page 51 lists a category's fields, so the drive is given the category labResults (id 1)
        // before the page is set.
        if (page == 51)
            services->drive->updateCategoryData(labResults());
        services->drive->updatePage(page);
        auto *navigator = new Navigator(parent);
        // The services live exactly as long as the navigator.
        QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
        (void)navigator->push(new PageRoute(new DesktopMainView));
        return navigator;
    };
}

CatalogueListPage *loadedPage(QWidget *screen)
{
    CatalogueListPage *page = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            page = screen->findChild<CatalogueListPage *>();
            return page && page->content() != CatalogueListPage::Content::loading;
        },
        5000);
    return page;
}

void hoverSecondRow(QWidget *screen)
{
    CatalogueListPage *page = loadedPage(screen);
    if (!page)
        return;
    QListView *view = page->listView();
    // The centre of row 1, the second row, gets a mouse move with no button held, delivered to the
    // viewport so the view sees the pointer over that row.
    const QPointF at = view->visualRect(view->model()->index(1, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
}

void searchFor(QWidget *screen, const QString &text)
{
    // The search text is set only once the page has loaded; a missing page skips it.
    if (CatalogueListPage *page = loadedPage(screen))
        page->searchField()->setText(text);
}

// A dialog over a main view on `page`.
ScreenShot dialogShot(const QString &name, int page, const std::string &call, std::string body,
                      std::function<QWidget *()> dialog, std::function<void(QWidget *)> prepare = {},
                      QSize size = cataloguesWindow)
{
    // The shown step waits for the page, then pushes the dialog, ignoring scrim taps. Events are
    // processed so the dialog is set up before prepare runs. The cast holds because pageShot
    // returns a Navigator.
    const auto shown = [dialog, prepare](QWidget *screen) {
        loadedPage(screen);
        auto *navigator = static_cast<Navigator *>(screen);
        QWidget *made = dialog();
        (void)navigator->push(new DialogRoute(made, DialogRoute::ScrimTap::Ignored));
        QCoreApplication::processEvents();
        if (prepare)
            prepare(made);
    };
    // The screen under a dialog always comes from a pageShot answered with status 200.
    return {name, size, pageShot(page, call, 200, std::move(body)), shown, 600};
}

} // namespace

QList<ScreenShot> catalogueScreens()
{
    const std::string diseases = "list-disease/";
    const std::string categories = "list-category/";
    const std::string fields = "list-category-field/";
    const auto settle = [](QWidget *screen) { loadedPage(screen); };

    QList<ScreenShot> shots;
    shots.append({QStringLiteral("diseases-page"), cataloguesWindow, pageShot(4, diseases, 200, diseaseAnswer()), settle, 600});
    shots.append({QStringLiteral("diseases-page-hover"), cataloguesWindow, pageShot(4, diseases, 200, diseaseAnswer()),
                  hoverSecondRow, 600});
    shots.append({QStringLiteral("diseases-page-search"), cataloguesWindow, pageShot(4, diseases, 200, diseaseAnswer()),
                  [](QWidget *screen) { searchFor(screen, QStringLiteral("  FLU  ")); }, 600});
    shots.append({QStringLiteral("diseases-page-no-match"), cataloguesWindow, pageShot(4, diseases, 200, diseaseAnswer()),
                  [](QWidget *screen) { searchFor(screen, QStringLiteral("xyz")); }, 600});
    shots.append({QStringLiteral("diseases-page-empty"), cataloguesWindow, pageShot(4, diseases, 200, emptyAnswer()), settle, 600});
    // The failed load answers with status 500 and a JSON message body.
    shots.append({QStringLiteral("diseases-page-failed"), cataloguesWindow,
                  pageShot(4, diseases, 500, R"({"message":"Service unavailable"})"), settle, 600});
    shots.append({QStringLiteral("diseases-page-narrow"), cataloguesNarrow, pageShot(4, diseases, 200, diseaseAnswer()), settle,
                  600});

    shots.append({QStringLiteral("categories-page"), cataloguesWindow, pageShot(5, categories, 200, categoryAnswer()), settle, 600});
    shots.append({QStringLiteral("categories-page-hover"), cataloguesWindow, pageShot(5, categories, 200, categoryAnswer()),
                  hoverSecondRow, 600});
    shots.append({QStringLiteral("categories-page-empty"), cataloguesWindow, pageShot(5, categories, 200, emptyAnswer()), settle,
                  600});
    shots.append({QStringLiteral("categories-page-narrow"), cataloguesNarrow, pageShot(5, categories, 200, categoryAnswer()),
                  settle, 600});

    shots.append({QStringLiteral("category-fields-page"), cataloguesWindow, pageShot(51, fields, 200, fieldAnswer()), settle, 600});
    shots.append({QStringLiteral("category-fields-page-empty"), cataloguesWindow, pageShot(51, fields, 200, emptyAnswer()), settle,
                  600});
    // The failed fields load answers with status 500 and an empty JSON object.
    shots.append({QStringLiteral("category-fields-page-failed"), cataloguesWindow, pageShot(51, fields, 500, "{}"), settle, 600});

    shots.append(dialogShot(QStringLiteral("add-category"), 5, categories, categoryAnswer(),
                            [] { return new DesktopAddCategory; }));
    // The action button is clicked on a new, empty add-category dialog.
    shots.append(dialogShot(QStringLiteral("add-category-message"), 5, categories, categoryAnswer(),
                            [] { return new DesktopAddCategory; },
                            [](QWidget *dialog) { static_cast<DesktopAddCategory *>(dialog)->actionButton()->click(); }));
    shots.append(dialogShot(QStringLiteral("update-category"), 5, categories, categoryAnswer(),
                            [] { return new DesktopAddCategory(labResults()); }));
    shots.append(dialogShot(QStringLiteral("delete-category"), 5, categories, categoryAnswer(),
                            [] { return new DeleteCategoryPopUp(1, QStringLiteral("Lab results")); }));
    // A field with id 1, shared by the wide and narrow update-field shots.
    const auto bloodGroup = [] {
        CategoryField field;
        field.id = 1;
        field.title = QStringLiteral("Blood group");
        return new AddCategoryFieldPopUp(field);
    };
    shots.append(dialogShot(QStringLiteral("update-category-field"), 51, fields, fieldAnswer(), bloodGroup));
    shots.append(dialogShot(QStringLiteral("update-category-field-narrow"), 51, fields, fieldAnswer(), bloodGroup, {},
                            cataloguesNarrow));
    // A name is typed before the action button is clicked on a new field dialog.
    shots.append(dialogShot(QStringLiteral("add-category-field-refused"), 51, fields, fieldAnswer(),
                            [] { return new AddCategoryFieldPopUp; }, [](QWidget *dialog) {
                                auto *add = static_cast<AddCategoryFieldPopUp *>(dialog);
                                add->nameField()->setText(QStringLiteral("Allergies"));
                                add->actionButton()->click();
                            }));
    return shots;
}
