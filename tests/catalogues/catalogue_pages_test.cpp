/*
 * Drives the disease, category and field catalogue pages end to end against the fake REST server
 * that CataloguesTest holds. Each test queues or holds answers, with answerNext or a FakeFault,
 * before the page is built, so the page's first load meets them. It then waits with waitLoaded
 * before reading content(), shownTitles and the page's widgets. Interaction goes through real
 * widgets: setText on the search field, clicks on row regions through clickRow, and buttons of the
 * dialog that topDialog finds. Call counts show which closings reload which list, and the drive's
 * page number shows where a row click or Back leads.
 */
#include "catalogues/catalogues_fixture.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"

#include "controller/drive_provider.h"
#include "model/request/list_diseases_request.h"
#include "support/run_task.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/delete_category_field_pop_up.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/category/desktop_manage_category.h"
#include "view/category/desktop_manage_fields.h"
#include "view/main/page_factory.h"
#include "view/manage_diseases/delete_diseases.h"
#include "view/manage_diseases/desktop_manage_diseases.h"
#include "view/manage_diseases/disease_empty_state.h"
#include "view/manage_diseases/disease_hero.h"
#include "view/manage_diseases/disease_row_delegate.h"
#include "view/manage_diseases/disease_table_header.h"
#include "widgets/action_button.h"
#include "widgets/catalogue/catalogue_failure_view.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/no_page_found.h"
#include "widgets/text_montserrat.h"
#include "widgets/upload_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Content = CatalogueListPage::Content;

// A list answer of the given rows, as the server sends it.
std::string listAnswer(const Json &rows)
{
    // Meta code 200 with success true, and the rows under "data"; dump gives the text body that
    // answerNext sends.
    return Json{{"meta", {{"code", 200}, {"success", true}, {"message", "Done"}}}, {"data", rows}}.dump();
}

// A null created or updated leaves that key out of the row. This is how the tests make an undated
// disease, or a category the decoder rejects. Updated defaults to a fixed time, so most rows carry
// both keys.
Json row(std::int64_t id, const char *title, const char *created, const char *updated = "2024-06-01T10:00:00.000Z")
{
    Json r = {{"id", id}, {"title", title}};
    if (created)
        r["createdAt"] = created;
    if (updated)
        r["updatedAt"] = updated;
    return r;
}

// Oldest first, as a server may send them.
const Json diseaseRows = Json::array({row(1, "Asthma", "2024-01-01T10:00:00.000Z"),
                                      row(2, "Influenza A", "2024-02-01T10:00:00.000Z"),
                                      row(3, "flu B", "2024-03-05T23:30:00.000Z"), row(4, "Undated", nullptr, nullptr)});

// Disease pages shown over one queued list answer.
class DiseasePage : public CataloguesTest {
protected:
    // The answer is queued before the page exists because the page starts its load as it is built;
    // the last FieldsPage test sees a request from a page that is never shown.
    DesktopManageDiseases *showWith(const Json &rows)
    {
        answerNext("list-disease/", 200, listAnswer(rows));
        auto *page = showPage(new DesktopManageDiseases);
        // EXPECT rather than ASSERT, since the helper returns a value; a page still loading lets
        // the test go on and fail on its own checks.
        EXPECT_TRUE(waitLoaded(page));
        return page;
    }
};

// The server sends ids 1 to 4 oldest first. The page reverses them by createdAt, and "Undated",
// with no createdAt, goes last. The hero counts every row while the chip counts only the shown
// rows.
TEST_F(DiseasePage, ListsNewestFirstAndFiltersWhileTheCounterCountsAll)
{
    auto *page = showWith(diseaseRows);
    EXPECT_EQ(page->content(), Content::list);
    EXPECT_EQ(shownTitles(page), (QStringList{"flu B", "Influenza A", "Asthma", "Undated"}));
    EXPECT_EQ(page->hero()->totalText(), QStringLiteral("4"));
    EXPECT_EQ(page->tableHeader()->chipText(), QStringLiteral("4 items"));
    // The UTC date of a late UTC time, whatever the local zone.
    EXPECT_EQ(page->listView()->model()->index(0, 0).data(CatalogueListModel::CreatedRole).toString(),
              QStringLiteral("Mar 05, 2024"));

    // Blanks are trimmed and case is ignored, so "FLU" matches "flu B" and "Influenza A": the chip
    // says 2 while the hero stays at 4.
    page->searchField()->setText(QStringLiteral("  FLU  "));
    EXPECT_EQ(shownTitles(page), (QStringList{"flu B", "Influenza A"}));
    EXPECT_EQ(page->tableHeader()->chipText(), QStringLiteral("2 items"));
    EXPECT_EQ(page->hero()->totalText(), QStringLiteral("4"));
    page->searchField()->setText(QStringLiteral("asth"));
    // The chip keeps "items" even for a single row.
    EXPECT_EQ(page->tableHeader()->chipText(), QStringLiteral("1 items"));
}

// An empty answer gives the empty state. Its wording and its button depend on whether the search
// field holds any text.
TEST_F(DiseasePage, TheEmptyStateFollowsTheSearchField)
{
    auto *page = showWith(Json::array());
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No diseases added yet"));
    EXPECT_EQ(page->emptyState()->button()->text(), QStringLiteral("Add disease"));

    // Blanks alone count as a search for the empty state's wording, although the disease filter
    // trims them away.
    page->searchField()->setText(QStringLiteral("   "));
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No diseases match your search"));
    // With the search wording shown, the button clears the field instead of opening a dialog, and
    // the wording goes back to the no-diseases one.
    page->emptyState()->button()->click();
    EXPECT_EQ(page->searchField()->text(), QString());
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No diseases added yet"));

    page->emptyState()->button()->click();
    // Pending events run first, so the dialog pushed by the click is the top route when topDialog
    // looks.
    QCoreApplication::processEvents();
    auto *dialog = topDialog<DesktopAddDiseases>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isEditing());
}

// Closing a dialog, "Cancel" too, loads the list again, unfiltered.
TEST_F(DiseasePage, ADialogCloseReloadsTheWholeList)
{
    auto *page = showWith(diseaseRows);
    page->searchField()->setText(QStringLiteral("asthma"));
    // The reload that Cancel starts needs its own answer, so that answer is queued before the
    // dialog opens.
    answerNext("list-disease/", 200, listAnswer(diseaseRows));
    // Row indices count shown rows: with "asthma" typed, row 0 is Asthma, not the newest disease.
    clickRow(page, 0, RowPart::edit);
    auto *dialog = topDialog<DesktopAddDiseases>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Asthma"));
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitForCalls("list-disease/", 2));
    ASSERT_TRUE(waitLoaded(page));
    // The field still reads "asthma" yet all four rows show, because a new answer shows every
    // entry again.
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("asthma"));
    EXPECT_EQ(shownTitles(page).size(), 4);
}

TEST_F(DiseasePage, RowsOpenTheirDialogsAndADiseaseWithoutIdCannotBeDeleted)
{
    Json rows = diseaseRows;
    // Shown order: flu B, Influenza A, Asthma, then "No id" (2023), with Undated last. Row 3 is
    // therefore the disease without an id.
    rows.push_back({{"title", "No id"}, {"createdAt", "2023-01-01T00:00:00.000Z"}});
    auto *page = showWith(rows);
    clickRow(page, 0, RowPart::elsewhere);
    // A click on a disease row away from its icons opens nothing: the navigator keeps only the
    // page.
    EXPECT_EQ(window.navigator->depth(), 1);
    // The remove icon of the row without an id pushes no dialog.
    clickRow(page, 3, RowPart::remove);
    EXPECT_EQ(window.navigator->depth(), 1);
    clickRow(page, 0, RowPart::remove);
    auto *dialog = topDialog<DeleteDiseases>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->questionText()->text(), QStringLiteral("Delete flu B"));
}

// The row under the pointer runs to its hovered look, the one it left runs
// back, and leaving the list brings every row back to rest.
TEST_F(DiseasePage, TheRowUnderThePointerFadesInAndBack)
{
    auto *page = showWith(diseaseRows);
    // The cast relies on the disease page installing a DiseaseRowDelegate behind the base delegate
    // that rowDelegate returns.
    auto *rows = static_cast<DiseaseRowDelegate *>(page->rowDelegate());
    QListView *view = page->listView();
    // sendEvent delivers the move at once to the viewport, at the row's centre, without moving the
    // real pointer.
    const auto moveTo = [view](int row) {
        const QPointF at = view->visualRect(view->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
    };
    moveTo(1);
    // Progress animates over time, so the test waits. It compares to exactly 1.0 and 0.0, so the
    // animation must land on its end values.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->hoverProgress(1) == 1.0; }, workTimeoutMs));
    EXPECT_EQ(rows->hoverProgress(0), 0.0);
    moveTo(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->hoverProgress(0) == 1.0 && rows->hoverProgress(1) == 0.0; },
                                workTimeoutMs));
    // A Leave on the viewport takes the last hovered row back to 0.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->hoverProgress(0) == 0.0; }, workTimeoutMs));
}

// A load that fails says so instead of spinning, and Retry loads again.
TEST_F(DiseasePage, AFailedLoadOffersRetry)
{
    // A status of 500 ends the load in the failed state, with a fixed reason instead of the body's
    // message.
    answerNext("list-disease/", 500, R"({"message":"down"})");
    auto *page = showPage(new DesktopManageDiseases);
    ASSERT_TRUE(waitLoaded(page));
    EXPECT_EQ(page->content(), Content::failed);
    EXPECT_EQ(page->failureView()->reason(),
              QStringLiteral("The server answered with an error. Please try again later."));
    // Retry's request has no queued answer, so the fake server answers from its own data and the
    // list shows the disease added here.
    rest.addDisease(doctorId, "Asthma");
    page->failureView()->retryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->content() == Content::list; }, 10000));
    EXPECT_EQ(shownTitles(page), QStringList{"Asthma"});
}

// An older answer that arrives last does not replace the newer one.
TEST_F(DiseasePage, OnlyTheNewestAnswerApplies)
{
    // The first list-disease/ request is held and will answer one stale row when released.
    FakeFault stale;
    stale.pathPattern = ".*/list-disease/";
    stale.nth = 1;
    stale.hold = true;
    stale.status = 200;
    stale.body = listAnswer(Json::array({row(9, "Stale", "2024-01-01T10:00:00.000Z")}));
    rest.addFault(stale);
    auto *page = showPage(new DesktopManageDiseases);
    // Waiting until the first request is held makes sure the reload's request is the second one,
    // which is served from the fake server's data.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    rest.addDisease(doctorId, "Fresh");
    // The reload is sent while the first load is still pending; the page must drop the older
    // answer when it comes in.
    page->reload();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->content() == Content::list; }, 10000));
    rest.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.inFlight() == 0 && rest.heldCount() == 0; }, 10000));
    // The stale answer went out before this call did, and the page's client
    // takes its answers in as they come: once this one is in, so is that one.
    ListDiseasesRequest later;
    // The same doctor as the page's, so this is the same call the page makes.
    later.doctor_id = doctorId;
    (void)runTask(repository->listDiseasesAPI(later));
    EXPECT_EQ(shownTitles(page), QStringList{"Fresh"});
}

class CategoryPage : public CataloguesTest {
protected:
    DesktopManageCategory *showWith(const Json &rows)
    {
        // The drive starts on page 5, so the tests can see that icons leave the page number alone
        // and that a row click changes it.
        drive->updatePage(5);
        answerNext("list-category/", 200, listAnswer(rows));
        auto *page = showPage(new DesktopManageCategory);
        EXPECT_TRUE(waitLoaded(page));
        return page;
    }
};

// Server order: Lab results (January), Collaboration (March), Cardio (February).
const Json categoryRows = Json::array({row(1, "Lab results", "2024-01-01T10:00:00.000Z"),
                                       row(2, "Collaboration", "2024-03-01T10:00:00.000Z"),
                                       row(3, "Cardio", "2024-02-01T10:00:00.000Z")});

TEST_F(CategoryPage, ListsNewestFirstAndSearchesAsTypedInServerOrder)
{
    auto *page = showWith(categoryRows);
    // Newest first: March, February, January.
    EXPECT_EQ(shownTitles(page), (QStringList{"Collaboration", "Cardio", "Lab results"}));
    // "lab" is matched in any case and inside words, so "Collaboration" matches. Matches keep the
    // server's order.
    page->searchField()->setText(QStringLiteral("lab"));
    EXPECT_EQ(shownTitles(page), (QStringList{"Lab results", "Collaboration"}));
    // This rule does not trim, so " lab" matches neither title and the page shows its empty state.
    page->searchField()->setText(QStringLiteral(" lab"));
    EXPECT_EQ(page->content(), Content::empty);
    // Clearing the search gives the server's order, not newest first; only a new answer sorts by
    // time.
    page->searchField()->clear();
    EXPECT_EQ(shownTitles(page), (QStringList{"Lab results", "Collaboration", "Cardio"}));
}

TEST_F(CategoryPage, ARowOpensItsFieldsButItsIconsOnlyTheirDialogs)
{
    auto *page = showWith(categoryRows);
    // Row 0 is Collaboration. The edit dialog opens in edit mode with an empty name field, unlike
    // the disease dialog.
    clickRow(page, 0, RowPart::edit);
    auto *rename = topDialog<DesktopAddCategory>();
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->isEditing());
    EXPECT_EQ(rename->nameField()->text(), QString());
    EXPECT_EQ(drive->currentPage(), 5);
    // The reload after Cancel gets the same three rows, so the row indices stay as before.
    answerNext("list-category/", 200, listAnswer(categoryRows));
    rename->cancelButton()->click();
    ASSERT_TRUE(waitForCalls("list-category/", 2));
    ASSERT_TRUE(waitLoaded(page));

    clickRow(page, 0, RowPart::remove);
    auto *remove = topDialog<DeleteCategoryPopUp>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->questionText()->text(), QStringLiteral("Delete Collaboration"));
    EXPECT_EQ(drive->currentPage(), 5);
    answerNext("list-category/", 200, listAnswer(categoryRows));
    remove->cancelButton()->click();
    ASSERT_TRUE(waitForCalls("list-category/", 3));
    ASSERT_TRUE(waitLoaded(page));

    // After the reload the rows are newest first again, so row 1 is Cardio. A click away from the
    // icons moves the drive to 51 and selects that category.
    clickRow(page, 1, RowPart::elsewhere);
    EXPECT_EQ(drive->currentPage(), 51);
    ASSERT_TRUE(drive->selectedCategory().has_value());
    EXPECT_EQ(drive->selectedCategory()->title, QStringLiteral("Cardio"));
}

TEST_F(CategoryPage, AnEmptyAnswerShowsTheEmptyState)
{
    auto *page = showWith(Json::array());
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_EQ(page->emptyState()->titleText()->text(), QStringLiteral("Opps, No Category Found"));
    EXPECT_EQ(page->emptyState()->subtitleText()->text(), QStringLiteral("Please click on add button to add new Category"));
}

// One category without a time is reported; the others are listed.
TEST_F(CategoryPage, ACategoryWithoutATimeIsReportedNotTheWholeList)
{
    Json rows = categoryRows;
    // "Broken" has no createdAt; the decoder drops it and counts it in the notice.
    rows.push_back(row(4, "Broken", nullptr));
    auto *page = showWith(rows);
    EXPECT_EQ(page->content(), Content::list);
    EXPECT_EQ(shownTitles(page).size(), 3);
    EXPECT_EQ(page->notice(), QStringLiteral("1 category sent by the server could not be read and is not listed."));
}

class FieldsPage : public CataloguesTest {
protected:
    // No answer is queued. The category and its one field are added to the fake server's data,
    // which answers the page's loads.
    DesktopManageFields *showFields()
    {
        drive->updatePage(51);
        CategoryData category;
        // addCategory returns the new id, which fills the category's optional id.
        category.id = rest.addCategory(doctorId, "Lab results");
        category.title = QStringLiteral("Lab results");
        fieldId = rest.addCategoryField(*category.id, "Blood group");
        auto *page = showPage(new DesktopManageFields(category));
        EXPECT_TRUE(waitLoaded(page));
        return page;
    }

    // Zero until showFields stores the id of the field it added.
    std::int64_t fieldId = 0;
};

TEST_F(FieldsPage, DialogsReloadTheFieldsButNotThePatients)
{
    auto *page = showFields();
    EXPECT_EQ(shownTitles(page), QStringList{"Blood group"});
    // Patients load separately from the fields; the test waits for them before counting patient
    // calls at the end.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->hasPatients(); }, 10000));
    // A field row opens nothing when clicked away from its icons.
    clickRow(page, 0, RowPart::elsewhere);
    EXPECT_EQ(window.navigator->depth(), 1);

    clickRow(page, 0, RowPart::edit);
    auto *rename = topDialog<AddCategoryFieldPopUp>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField()->text(), QStringLiteral("Blood group"));
    rename->cancelButton()->click();
    ASSERT_TRUE(waitForCalls("list-category-field/", 2));

    ASSERT_TRUE(waitLoaded(page));
    clickRow(page, 0, RowPart::remove);
    auto *remove = topDialog<DeleteCategoryFieldPopUp>();
    ASSERT_NE(remove, nullptr);
    // The action button really deletes the only field on the fake server, so the reload that
    // follows finds none.
    remove->actionButton()->click();
    ASSERT_TRUE(waitForCalls("list-category-field/", 3));
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->content() == Content::empty; }, 10000));
    EXPECT_EQ(page->emptyState()->titleText()->text(), QStringLiteral("Opps, No Fields Found"));
    // Only the first load asked for patients: none of the dialog closings reloads them.
    EXPECT_EQ(restCalls("list-patient-of-category/"), 1);
    // The whole body is compared, so the field request carries the category id and nothing else.
    EXPECT_EQ(bodies("list-category-field/").at(0), (Json{{"category_id", page->category().id.value()}}));
}

// "Add Filed" opens the field dialog's add mode, which the server cannot
// serve: it sends nothing, and its closing reloads the fields.
TEST_F(FieldsPage, AddFiledOpensTheAddModeAndBackLeadsToTheCategories)
{
    auto *page = showFields();
    ASSERT_TRUE(page->addFieldButton()->isEnabled());
    page->addFieldButton()->click();
    auto *add = topDialog<AddCategoryFieldPopUp>();
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEditing());
    add->nameField()->setText(QStringLiteral("Allergies"));
    add->actionButton()->click();
    // The message shows at once and isBusy is false, so the dialog stays usable with no request
    // sent.
    EXPECT_EQ(add->shownMessage(), QStringLiteral("Fields cannot be added: the server offers no call for it."));
    EXPECT_FALSE(add->isBusy());
    add->cancelButton()->click();
    ASSERT_TRUE(waitForCalls("list-category-field/", 2));
    EXPECT_EQ(restCalls("edit-category-field/"), 0);
    // The fake server still holds the one field that showFields added.
    EXPECT_EQ(rest.categoryFields(page->category().id.value()).size(), 1u);

    ASSERT_TRUE(waitLoaded(page));
    page->backButton()->click();
    // Back goes from 51 to 5.
    EXPECT_EQ(drive->currentPage(), 5);
}

// A page that has gone takes no answer for its patients in and logs no
// failure of them: one arriving while another page loads would read as
// that page's failure.
TEST_F(FieldsPage, APageThatHasGoneLogsNoLateFailureOfItsPatients)
{
    // Every patients request of this test is held and then answers 500.
    FakeFault heldFailure;
    heldFailure.pathPattern = ".*/list-patient-of-category/";
    heldFailure.hold = true;
    heldFailure.status = 500;
    heldFailure.body = R"({"message":"down"})";
    rest.addFault(heldFailure);
    CategoryData category;
    category.id = rest.addCategory(doctorId, "Lab results");
    category.title = QStringLiteral("Lab results");
    LogCapture log;
    // The page is owned here and never pushed, so reset destroys it while its patients request is
    // held.
    auto page = std::make_unique<DesktopManageFields>(category);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, workTimeoutMs));

    // The page goes before the held failure is released, so that failure must find no page to
    // report to.
    page.reset();
    rest.releaseHeld();

    // The client logs the failed answer as it hands the failure on to the
    // page's load, in the same turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !log.linesContaining(QStringLiteral("list-patient-of-category/ failed: status 500")).isEmpty(); },
        workTimeoutMs));
    // This is checked only after the client's line is in. Per the comment above, the page's line
    // would have been written in the same turn.
    EXPECT_EQ(log.linesContaining(QStringLiteral("Loading the category's patients failed:")), QStringList());
    // Wait for every request to end before the fixture's services go.
    EXPECT_TRUE(QTest::qWaitFor([this] { return rest.inFlight() == 0; }, workTimeoutMs));
}

// The main view builds page 51 only with a selected category.
TEST_F(FieldsPage, ThePageFactoryFallsBackToTheCategoriesWithoutACategory)
{
    // Without a selected category, the fields kind yields the categories page.
    std::unique_ptr<QWidget> without(PageFactory::create(PageKind::manageFields, *drive));
    EXPECT_NE(qobject_cast<DesktopManageCategory *>(without.get()), nullptr);
    CategoryData category;
    category.id = 7;
    category.title = QStringLiteral("Neuro");
    // The factory reads the selected category from the drive, so the next call builds the fields
    // page for id 7.
    drive->updateCategoryData(category);
    std::unique_ptr<QWidget> with(PageFactory::create(PageKind::manageFields, *drive));
    auto *fields = qobject_cast<DesktopManageFields *>(with.get());
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->category().id, 7);
    // The disease and category pages both derive from CatalogueListPage, so the cast to the base
    // type succeeds.
    for (const PageKind kind : {PageKind::manageDiseases, PageKind::manageCategory}) {
        std::unique_ptr<QWidget> page(PageFactory::create(kind, *drive));
        EXPECT_NE(qobject_cast<CatalogueListPage *>(page.get()), nullptr);
    }
    // Let the started loads end before the pages' services go.
    EXPECT_TRUE(QTest::qWaitFor([this] { return rest.inFlight() == 0; }, 10000));
}

} // namespace
