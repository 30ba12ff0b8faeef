/*
 * Tests the catalogue dialogs (the name dialogs for categories, fields and diseases, and their
 * delete dialogs) against the fixture's fake REST server. Each test seeds a category, one field of
 * it and a disease for the fixture's doctor, then shows an empty page. Each dialog is pushed as a
 * DialogRoute, and a shared flag records when that route finishes. The fake server can refuse or
 * hold calls, count calls per endpoint and return the bodies it received. With these, the tests
 * check what is sent, when nothing is sent, the guard against double presses, the messages shown
 * and the confirm colour in a narrow window.
 */
#include "catalogues/catalogues_fixture.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"

#include "framework/dialog_route.h"
#include "framework/route.h"
#include "utils/colors.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/delete_category_field_pop_up.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/manage_diseases/delete_diseases.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

// These are the ids the fake server gave the seeded rows; the cases use them to build dialogs and
// expected bodies.
struct Seeded {
    std::int64_t category = 0;
    std::int64_t field = 0;
    std::int64_t disease = 0;
};

class DialogTest : public CataloguesTest {
protected:
    // Seeding runs in the constructor, so the ids exist before any case builds its dialog.
    DialogTest()
    {
        seeded.category = rest.addCategory(doctorId, "Lab results");
        seeded.field = rest.addCategoryField(seeded.category, "Blood group");
        seeded.disease = rest.addDisease(doctorId, "Asthma");
        showPage(new QWidget);
    }

    // Makes a new `closed` flag for each dialog, and the slot captures that flag by value. So a
    // later dialog's finish cannot set an earlier one's flag, and the flag lives as long as the
    // connection. processEvents lets the route put its dialog up before the test touches it.
    template<class Dialog>
    Dialog *show(Dialog *dialog)
    {
        closed = std::make_shared<bool>(false);
        auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
        QObject::connect(route, &Route::finished, route, [flag = closed] { *flag = true; });
        (void)window.navigator->push(route);
        QCoreApplication::processEvents();
        return dialog;
    }

    // True once the most recently shown route has finished, waiting at most workTimeoutMs.
    bool waitClosed() { return QTest::qWaitFor([this] { return *closed; }, workTimeoutMs); }

    Seeded seeded;
    std::shared_ptr<bool> closed;
};

// One name dialog as a row: how to make it, its call and what it sends.
struct NameCase {
    // `call` is the endpoint path that is counted and read back. `emptyOnConfirm` is the message
    // shown when the name is empty at the press.
    const char *name;
    std::function<CatalogueNameDialog *(const Seeded &)> make;
    std::string call;
    QString emptyOnConfirm;
    // The body sent for `title`.
    std::function<Json(const Seeded &, std::int64_t doctor, const std::string &title)> body;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.name;
}

class NameDialogs : public DialogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameDialogs, AnEmptyNameIsRefusedBeforeSending)
{
    const NameCase &c = GetParam();
    CatalogueNameDialog *dialog = show(c.make(seeded));
    dialog->nameField()->clear();
    dialog->actionButton()->click();
    EXPECT_EQ(dialog->shownMessage(), c.emptyOnConfirm);
    // A send would have begun at the press.
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(restCalls(c.call), 0);
    // The dialog stays open.
    EXPECT_FALSE(*closed);
}

// A refused name stays refused: a second press with it sends nothing. Editing the name clears the
// message and lets the next press send.
TEST_P(NameDialogs, ARefusalBlocksPressesUntilTheNameChanges)
{
    const NameCase &c = GetParam();
    CatalogueNameDialog *dialog = show(c.make(seeded));
    dialog->nameField()->setText(QStringLiteral("Taken"));
    refuseNext(c.call, "Name already exists");
    dialog->actionButton()->click();
    // The test waits for exactly one call and for the busy state to end, so the refusal has been
    // fully handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls(c.call) == 1 && !dialog->isBusy(); }, workTimeoutMs));
    EXPECT_EQ(dialog->shownMessage(), QStringLiteral("Name already exists"));
    dialog->actionButton()->click();
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(restCalls(c.call), 1);

    dialog->nameField()->setText(QStringLiteral("Fresh"));
    EXPECT_EQ(dialog->shownMessage(), QString());
    dialog->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    // The last body is the successful send with the new name.
    EXPECT_EQ(bodies(c.call).back(), c.body(seeded, doctorId, "Fresh"));
}

// A second press while the request runs sends nothing. A name of blanks
// only is not empty: it is sent.
TEST_P(NameDialogs, ADoublePressSendsOnce)
{
    const NameCase &c = GetParam();
    CatalogueNameDialog *dialog = show(c.make(seeded));
    const std::string name = "  ";
    dialog->nameField()->setText(QString::fromStdString(name));
    // The server holds each request to this endpoint, so the dialog is still busy during the
    // second press.
    holdAll(c.call);
    dialog->actionButton()->click();
    // A held count of 1 shows the first request reached the server.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, workTimeoutMs));
    dialog->actionButton()->click();
    EXPECT_TRUE(dialog->isBusy());
    // Faults are cleared before the release, so the held request is answered normally.
    rest.clearFaults();
    rest.releaseHeld();
    // Whatever the server makes of the name (it may refuse blanks).
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.inFlight() == 0 && (*closed || !dialog->isBusy()); }, workTimeoutMs));
    ASSERT_EQ(bodies(c.call).size(), 1u);
    // Sent as typed, outer blanks included.
    EXPECT_EQ(bodies(c.call).at(0), c.body(seeded, doctorId, name));
}

// The add cases send the doctor id with the title; the rename cases send the category's or field's
// own id instead.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, NameDialogs,
    ::testing::Values(
        NameCase{"addCategory", [](const Seeded &) { return new DesktopAddCategory; }, "add-category/",
                 QStringLiteral("Please enter category title"),
                 [](const Seeded &, std::int64_t doctor, const std::string &title) {
                     return Json{{"doctor_id", doctor}, {"title", title}};
                 }},
        NameCase{"renameCategory",
                 [](const Seeded &s) {
                     CategoryData category;
                     category.id = s.category;
                     category.title = QStringLiteral("Lab results");
                     return new DesktopAddCategory(category);
                 },
                 "edit-category/", QStringLiteral("Please enter category title"),
                 [](const Seeded &s, std::int64_t, const std::string &title) {
                     return Json{{"category_id", s.category}, {"title", title}};
                 }},
        NameCase{"renameField",
                 [](const Seeded &s) {
                     CategoryField field;
                     field.id = s.field;
                     field.title = QStringLiteral("Blood group");
                     return new AddCategoryFieldPopUp(field);
                 },
                 "edit-category-field/", QStringLiteral("Please enter field title"),
                 [](const Seeded &s, std::int64_t, const std::string &title) {
                     return Json{{"category_field_id", s.field}, {"title", title}};
                 }},
        NameCase{"addDisease", [](const Seeded &) { return new DesktopAddDiseases; }, "add-disease/",
                 QStringLiteral("Please enter Disease Name"),
                 [](const Seeded &, std::int64_t doctor, const std::string &title) {
                     return Json{{"doctor_id", doctor}, {"title", title}};
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// In rename mode the category dialog starts with an empty name, while the field dialog starts with
// its current title. Clearing the field after an edit shows a "Name" message, which differs from
// the "title" message a press on an empty name shows.
TEST_F(DialogTest, TheNameDialogsStartAsTheyShould)
{
    CategoryData category;
    category.id = seeded.category;
    category.title = QStringLiteral("Lab results");
    auto *rename = show(new DesktopAddCategory(category));
    EXPECT_EQ(rename->titleText()->text(), QStringLiteral("Update Category"));
    EXPECT_EQ(rename->actionButton()->text(), QStringLiteral("Update"));
    EXPECT_EQ(rename->nameField()->text(), QString());
    rename->nameField()->setText(QStringLiteral("x"));
    rename->nameField()->clear();
    EXPECT_EQ(rename->shownMessage(), QStringLiteral("Please enter Category Name"));
    // The first dialog is dismissed with its cancel button before the field dialog is pushed.
    rename->cancelButton()->click();

    CategoryField field;
    field.id = seeded.field;
    field.title = QStringLiteral("Blood group");
    auto *fieldDialog = show(new AddCategoryFieldPopUp(field));
    EXPECT_EQ(fieldDialog->titleText()->text(), QStringLiteral("Update Category Field"));
    EXPECT_EQ(fieldDialog->nameField()->placeholderText(), QStringLiteral("Enter Field Name"));
    EXPECT_EQ(fieldDialog->nameField()->text(), QStringLiteral("Blood group"));
    fieldDialog->nameField()->clear();
    EXPECT_EQ(fieldDialog->shownMessage(), QStringLiteral("Please enter Field Name"));
}

// The field dialog without a field: the checks of a rename, but no call
// creates a field, so a name that passes them is not sent and the line says
// why until the name changes.
TEST_F(DialogTest, TheFieldDialogsAddModeChecksTheNameAndSendsNothing)
{
    LogCapture log;
    auto *add = show(new AddCategoryFieldPopUp);
    EXPECT_EQ(add->titleText()->text(), QStringLiteral("Add Category Field"));
    EXPECT_EQ(add->actionButton()->text(), QStringLiteral("Add"));
    EXPECT_EQ(add->nameField()->text(), QString());
    // The button stays enabled while the name is empty; the check runs only when it is pressed.
    EXPECT_TRUE(add->actionButton()->isEnabled());
    add->actionButton()->click();
    EXPECT_EQ(add->shownMessage(), QStringLiteral("Please enter field title"));
    // Blanks clear the message and pass the emptiness check, so the next press shows the refusal
    // instead.
    add->nameField()->setText(QStringLiteral("  "));
    EXPECT_EQ(add->shownMessage(), QString());

    const QString refusal = QStringLiteral("Fields cannot be added: the server offers no call for it.");
    add->actionButton()->click();
    EXPECT_EQ(add->shownMessage(), refusal);
    EXPECT_FALSE(add->isBusy());
    add->actionButton()->click();
    EXPECT_EQ(add->shownMessage(), refusal);
    add->nameField()->setText(QStringLiteral("Allergies"));
    EXPECT_EQ(add->shownMessage(), QString());
    add->actionButton()->click();
    EXPECT_EQ(add->shownMessage(), refusal);
    // Nothing was started: no request, no busy state, still open.
    EXPECT_FALSE(add->isBusy());
    EXPECT_FALSE(*closed);
    EXPECT_EQ(rest.requestCount(), 0u);
    // No "Hit" line is logged, as the disease dialog below logs one only when it sends.
    EXPECT_TRUE(log.linesContaining(QStringLiteral("Hit")).isEmpty());
}

// The disease dialog writes its one line when it sends, in either mode.
TEST_F(DialogTest, TheDiseaseDialogLogsItsSend)
{
    LogCapture log;
    auto *add = show(new DesktopAddDiseases);
    add->nameField()->setText(QStringLiteral("Flu"));
    add->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    // Edit mode for the seeded disease.
    Disease asthma;
    asthma.id = seeded.disease;
    asthma.title = QStringLiteral("Asthma");
    auto *edit = show(new DesktopAddDiseases(asthma));
    // Pressed without changing the name, it still sends.
    edit->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    // Both the add and the edit log the same Update Disease line.
    EXPECT_EQ(log.linesContaining(QStringLiteral("Hit")),
              QStringList(2, QStringLiteral("vandro.catalogue: Hit Update Disease API")));
}

struct DeleteCase {
    const char *name;
    std::function<CatalogueDeleteDialog *(const Seeded &)> make;
    std::string call;
    // Checks the fake server's stored rows after the delete.
    std::function<bool(const DialogTest &)> gone;
};

void PrintTo(const DeleteCase &c, std::ostream *out)
{
    *out << c.name;
}

class DeleteDialogs : public DialogTest, public ::testing::WithParamInterface<DeleteCase> {
public:
    bool categoriesEmpty() const { return rest.categories(doctorId).empty(); }
    bool fieldsEmpty() const { return rest.categoryFields(seeded.category).empty(); }
    bool diseasesEmpty() const { return rest.diseases(doctorId).empty(); }
};

// The first press is refused: one call, an error toast, and the dialog stays open. Then, while the
// request is held, a second press must not send again, so the total is two calls and the row is
// gone.
TEST_P(DeleteDialogs, ARefusalShowsErrorAndADoublePressDeletesOnce)
{
    const DeleteCase &c = GetParam();
    CatalogueDeleteDialog *dialog = show(c.make(seeded));
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Are you sure ?"));
    refuseNext(c.call, "Not allowed");
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls(c.call) == 1 && !dialog->isBusy(); }, 5000));
    // The toast text does not carry the server's "Not allowed" reason.
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Error: Error")});
    EXPECT_FALSE(*closed);

    holdAll(c.call);
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 5000));
    dialog->actionButton()->click();
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls(c.call), 2);
    EXPECT_TRUE(c.gone(*this));
}

// Every test of this suite runs in a DeleteDialogs fixture, so the downcast in each `gone` is
// valid.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DeleteDialogs,
    ::testing::Values(
        DeleteCase{"category",
                   [](const Seeded &s) { return new DeleteCategoryPopUp(s.category, QStringLiteral("Lab results")); },
                   "delete-category/",
                   [](const DialogTest &t) { return static_cast<const DeleteDialogs &>(t).categoriesEmpty(); }},
        DeleteCase{"field",
                   [](const Seeded &s) { return new DeleteCategoryFieldPopUp(s.field, QStringLiteral("Blood group")); },
                   "delete-category-field/",
                   [](const DialogTest &t) { return static_cast<const DeleteDialogs &>(t).fieldsEmpty(); }},
        DeleteCase{"disease", [](const Seeded &s) { return new DeleteDiseases(s.disease, QStringLiteral("Asthma")); },
                   "delete-disease/",
                   [](const DialogTest &t) { return static_cast<const DeleteDialogs &>(t).diseasesEmpty(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The field dialog and both category delete dialogs turn navy in a narrow
// window; the category dialog stays black.
TEST_F(DialogTest, TheConfirmButtonIsNavyInANarrowWindowWhereAsked)
{
    // Three dialogs are stacked. At the fixture's window size the field dialog's confirm colour is
    // black.
    CategoryField field;
    field.id = seeded.field;
    auto *fieldDialog = show(new AddCategoryFieldPopUp(field));
    auto *category = show(new DesktopAddCategory);
    auto *remove = show(new DeleteCategoryPopUp(seeded.category, QStringLiteral("Lab results")));
    const QColor navy(0x04, 0x12, 0x27);
    EXPECT_EQ(fieldDialog->actionColor(), AppColors::black);
    window.window.resize(800, 700);
    // The colour change after the resize is awaited on one dialog; the other two are checked once
    // it has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fieldDialog->actionColor() == navy; }, workTimeoutMs));
    EXPECT_EQ(remove->actionColor(), navy);
    EXPECT_EQ(category->actionColor(), AppColors::black);
}

} // namespace
