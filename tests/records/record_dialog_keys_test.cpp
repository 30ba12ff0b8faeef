/*
 * Keyboard tests for the record dialogs and the other dialogs the app opens. The fixture uses
 * device storage and pushes a blank page. Record dialogs are shown through `RecordDialogHost` as
 * the record pages show them, and other dialogs through a `DialogRoute`. Keys are sent to the
 * window handle so that they reach whichever widget holds the focus, as real input would.
 * Parameterised suites describe each dialog as a row holding a name, a lambda that opens it (often
 * with a form that passes its checks) and what to expect. They cover Enter submitting or not, Tab
 * order, focus outlines, the keys of an open drop-down list, and where focus lands on opening.
 */
#include "records/records_fixture.h"
#include "support/focus_marks.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "model/record/record_dates.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/details/create_folder.h"
#include "view/details/delete_file.h"
#include "view/details/update_file_name.h"
#include "view/manage_diseases/delete_diseases.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/custom_textfield.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/drop_down_list_layer.h"
#include "widgets/excel/column_dialog.h"
#include "widgets/excel/column_name_row.h"
#include "widgets/excel/desktop_add_excel.h"
#include "widgets/excel/duplicate_sheet_dialog.h"
#include "widgets/excel/image_options_dialog.h"
#include "widgets/excel/image_url_dialog.h"
#include "widgets/records/avatar_picker.h"
#include "widgets/records/date_box.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"
#include "widgets/loading_widget.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/single_line_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace {

// The outline colour of a focused control; tests compare colours by `name()`, the #rrggbb form, so
// alpha is not compared.
const QColor ink(0x04, 0x12, 0x27);
// Far above the 200 ms a focus mark takes to grow in on a busy machine; a
// missing mark fails after it rather than after a whole work timeout.
constexpr int markTimeoutMs = 5000;

// The using-declarations put `click`, `pickDate` and `window` in the public section, so the case
// lambdas, which get the fixture by reference from outside the class, can use them.
class RecordDialogKeys : public RecordsWindowTest {
public:
    using RecordsWindowTest::click;
    using RecordsWindowTest::pickDate;
    using RecordsWindowTest::window;

    RecordDialogKeys()
    {
        // Device storage for the whole suite; the rename case writes its file to it.
        useBackend(StorageBackend::device);
        // A blank page under every dialog; `waitClosed` looks for it on top again.
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        QCoreApplication::processEvents();
    }

    // Shows `dialog` in its frame as the record pages do.
    template<class Dialog>
    Dialog *open(Dialog *dialog, std::optional<QSize> box = std::nullopt)
    {
        // The close callback does nothing here; closing is checked through the top screen or the
        // route instead.
        RecordDialogHost::show(page, dialog, box, [] {});
        // Waits until this dialog is the host's top dialog and visible, and then gives layout a
        // turn.
        const auto shown = [&] { return topDialog<Dialog>() == dialog && dialog->isVisible(); };
        EXPECT_TRUE(QTest::qWaitFor(shown, workTimeoutMs));
        QCoreApplication::processEvents();
        return dialog;
    }

    // Shows any other dialog as its opener does.
    template<class Dialog>
    Dialog *openPlain(Dialog *dialog)
    {
        (void)window.navigator->push(new DialogRoute(dialog));
        // Plain dialogs only need to be visible; the route makes them current.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, workTimeoutMs));
        QCoreApplication::processEvents();
        return dialog;
    }

    DesktopAddPatients *openPatient()
    {
        // Counts the disease loads first, so the wait knows which load belongs to this dialog,
        // then waits until nothing is in flight.
        const int loads = restCalls("list-disease/");
        auto *dialog = open(new DesktopAddPatients, DesktopAddPatients::boxSize);
        EXPECT_TRUE(QTest::qWaitFor([&] { return restCalls("list-disease/") > loads && rest.inFlight() == 0; },
                                    workTimeoutMs));
        return dialog;
    }

    void focus(QWidget *widget)
    {
        // `TabFocusReason` makes the widget take focus as if Tab had reached it; the wait covers
        // focus that arrives only after events run.
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, workTimeoutMs));
    }

    // The key as the platform delivers it: to the widget with the focus.
    void press(Qt::Key key) { QTest::keyClick(window.window.windowHandle(), key); }


    // A patient form that passes every check.
    void fillPatient(DesktopAddPatients *dialog)
    {
        // Text is set directly; the disease list must be loaded before row 0 of the picker exists.
        dialog->nameField()->setText(QStringLiteral("Anna"));
        dialog->phoneField()->setText(QStringLiteral("0151234567"));
        dialog->ageField()->setText(QStringLiteral("35"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->diseaseList().isEmpty(); }, workTimeoutMs));
        dialog->diseasePicker()->openList();
        ASSERT_NE(dialog->diseasePicker()->listLayer(), nullptr);
        dialog->diseasePicker()->listLayer()->rows().at(0)->click();
        pickDate(dialog->dateBox(), QDate(2024, 3, 5));
        // `setCurrentIndex` does not emit `activated`, so it is emitted by hand for the dialog to
        // take index 1 as a user choice.
        dialog->sexBox()->setCurrentIndex(1);
        emit dialog->sexBox()->activated(1);
    }

    bool waitClosed()
    {
        // Closed means the blank page is the top screen again.
        return QTest::qWaitFor([this] { return topScreen() == page; }, workTimeoutMs);
    }

    // The dialog of `route` has left the window's stack.
    static bool hasLeft(const QPointer<Route> &route) { return !route || !route->isCurrent(); }

    // A dialog shows its progress indicator from the moment a submit starts.
    static bool showsProgress(const QWidget *dialog)
    {
        // The dialog counts as busy if any `LoadingWidget` among its descendants is visible.
        const QList<LoadingWidget *> indicators = dialog->findChildren<LoadingWidget *>();
        return std::any_of(indicators.cbegin(), indicators.cend(), [](const LoadingWidget *w) { return w->isVisible(); });
    }

    QWidget *page = nullptr;
};

// `SaveCase` names `EnterSaves` in its function type before the class is defined.
class EnterSaves;

// One record dialog as a row: opened with a form that passes its checks,
// and the one-line field Enter is pressed in.
struct SaveCase {
    const char *name;
    // Opens the dialog with a form that passes its checks and returns the line edit that gets
    // Enter.
    std::function<QLineEdit *(EnterSaves &)> openFilled;
};

// gtest prints a case by its name instead of its raw bytes.
void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class EnterSaves : public RecordDialogKeys, public ::testing::WithParamInterface<SaveCase> {};

// Enter saves as the dialog's button does, and a second Enter while the
// save runs sends nothing more.
TEST_P(EnterSaves, EnterInAOneLineFieldSavesOnce)
{
    // Each of these dialogs saves through add-patient/, which the test holds and counts below.
    rest.addDisease(doctorId, "Asthma");
    QLineEdit *field = GetParam().openFilled(*this);
    ASSERT_NE(field, nullptr);
    focus(field);
    // Holding the endpoint keeps the first save busy while Enter is pressed a second time.
    holdAll("add-patient/");
    press(Qt::Key_Return);
    // One held request shows that the first Enter submitted.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, workTimeoutMs));
    press(Qt::Key_Return);
    // Faults are cleared before release so nothing sent from here is held; the held save then
    // completes and the dialog closes.
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitClosed());
    // The second Enter, pressed while busy, sent nothing.
    EXPECT_EQ(restCalls("add-patient/"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , EnterSaves,
    ::testing::Values(SaveCase{"Event",
                               [](EnterSaves &self) {
                                   auto *dialog = self.open(new DesktopAddPersonalPhotos);
                                   dialog->nameField()->setText(QStringLiteral("Summer camp"));
                                   // This dialog also needs a date before its checks pass.
                                   self.pickDate(dialog->dateBox(), QDate(2024, 3, 5));
                                   return dialog->nameField();
                               }},
                      SaveCase{"Research",
                               [](EnterSaves &self) {
                                   auto *dialog = self.open(new DesktopAddResearch);
                                   dialog->nameField()->setText(QStringLiteral("Sleep study"));
                                   return dialog->nameField();
                               }},
                      SaveCase{"SpreadsheetColumn",
                               [](EnterSaves &self) {
                                   auto *dialog = self.open(new DesktopAddExcel);
                                   dialog->titleField()->setText(QStringLiteral("Vitals"));
                                   // Enter goes to the first column row's field, not the title, to
                                   // show that column fields save too.
                                   QLineEdit *column = dialog->columnRows().at(0)->field();
                                   column->setText(QStringLiteral("Pulse"));
                                   return column;
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

class EnterInDialogs;

// A dialog opened with a form its checks pass: the one-line field Enter is
// pressed in, and the button that submits the form.
struct CompleteForm {
    // The field where Enter is pressed.
    QLineEdit *field;
    // The button that must still submit when Enter does not.
    QAbstractButton *submit;
};

struct EnterCase {
    const char *name;
    std::function<CompleteForm(EnterInDialogs &)> open;
    // Whether Enter in `field` submits this dialog.
    bool submits;
};

void PrintTo(const EnterCase &c, std::ostream *os)
{
    *os << c.name;
}

class EnterInDialogs : public RecordDialogKeys, public ::testing::WithParamInterface<EnterCase> {
public:
    // The argument picks one of the patient dialog's editors; `qobject_cast` yields null if that
    // editor is not a `QLineEdit`, which the test's assert catches.
    CompleteForm patientField(QWidget *(*field)(DesktopAddPatients *))
    {
        rest.addDisease(doctorId, "Asthma");
        DesktopAddPatients *dialog = openPatient();
        fillPatient(dialog);
        return {qobject_cast<QLineEdit *>(field(dialog)), dialog->submitButton()};
    }

    // A catalogue name dialog with `name` typed.
    static CompleteForm named(CatalogueNameDialog *dialog, const QString &name)
    {
        // The name that makes the dialog's check pass, with its field and action button.
        dialog->nameField()->setText(name);
        return {dialog->nameField(), dialog->actionButton()};
    }
};

// Enter submits where the dialog takes it and nowhere else: there it acts
// as the button, elsewhere it sends nothing and starts nothing, and the
// button still submits the same form.
TEST_P(EnterInDialogs, SubmitsOnlyWhereTheDialogTakesIt)
{
    const CompleteForm form = GetParam().open(*this);
    ASSERT_TRUE(form.field && form.submit);
    // A `QPointer` so that `hasLeft` sees a route that was deleted on closing as gone.
    const QPointer<Route> route = Route::of(form.field);
    // Kept for the progress check after Enter.
    QWidget *dialog = route->screen();
    focus(form.field);
    press(Qt::Key_Return);
    // Where Enter submits, leaving the stack is the whole check.
    if (GetParam().submits) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasLeft(route); }, workTimeoutMs)) << "Enter submits";
        return;
    }
    // Elsewhere Enter must neither close the dialog nor start its busy indicator.
    EXPECT_FALSE(hasLeft(route));
    EXPECT_FALSE(showsProgress(dialog)) << "Enter started a submit";
    // The same form then submits through its button, which proves it was complete and that only
    // Enter was ignored.
    form.submit->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasLeft(route); }, workTimeoutMs)) << "the button submits the form";
}

INSTANTIATE_TEST_SUITE_P(
    , EnterInDialogs,
    ::testing::Values(
        EnterCase{"PatientName",
                  [](EnterInDialogs &t) { return t.patientField([](DesktopAddPatients *d) { return d->nameField()->editor(); }); },
                  false},
        EnterCase{"PatientPhone",
                  [](EnterInDialogs &t) { return t.patientField([](DesktopAddPatients *d) { return d->phoneField()->editor(); }); },
                  false},
        EnterCase{"PatientAge",
                  [](EnterInDialogs &t) { return t.patientField([](DesktopAddPatients *d) { return d->ageField()->editor(); }); },
                  false},
        EnterCase{"CreateFolder",
                  [](EnterInDialogs &t) {
                      // A create dialog for a folder under Anna's; a new folder name makes the
                      // form complete.
                      auto *dialog = t.openPlain(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create,
                                                                  t.folderOf(QStringLiteral("Anna"))));
                      dialog->nameField()->setText(QStringLiteral("Visits"));
                      return CompleteForm{dialog->nameField(), dialog->actionButton()};
                  },
                  false},
        EnterCase{"RenameFile",
                  [](EnterInDialogs &t) {
                      // The file must exist in device storage before it can be renamed.
                      const QString path = t.folderOf(QStringLiteral("Anna/Scans/knee.jpg"));
                      t.put(StorageBackend::device, path, "jpeg");
                      auto *dialog = t.openPlain(new UpdateFileName(QStringLiteral("Rename File"), path, QStringLiteral("knee.jpg")));
                      dialog->nameField()->setText(QStringLiteral("ankle"));
                      return CompleteForm{dialog->nameField(), dialog->actionButton()};
                  },
                  false},
        EnterCase{"AddDisease",
                  [](EnterInDialogs &t) { return t.named(t.openPlain(new DesktopAddDiseases), QStringLiteral("Migraine")); },
                  false},
        EnterCase{"AddCategory",
                  [](EnterInDialogs &t) { return t.named(t.openPlain(new DesktopAddCategory), QStringLiteral("Labs")); },
                  false},
        EnterCase{"RenameCategoryField",
                  [](EnterInDialogs &t) {
                      CategoryField field;
                      // A category with one field on the fake server; its id goes to the rename
                      // pop-up.
                      field.id = t.rest.addCategoryField(t.rest.addCategory(t.doctorId, "Labs"), "Blood");
                      field.title = QStringLiteral("Blood");
                      return t.named(t.openPlain(new AddCategoryFieldPopUp(field)), QStringLiteral("Blood group"));
                  },
                  false},
        EnterCase{"Event",
                  [](EnterInDialogs &t) {
                      auto *dialog = t.open(new DesktopAddPersonalPhotos);
                      dialog->nameField()->setText(QStringLiteral("Summer camp"));
                      t.pickDate(dialog->dateBox(), QDate(2024, 3, 5));
                      // Enter submits here: the dialog saves and leaves the stack.
                      return CompleteForm{dialog->nameField(), dialog->saveButton()};
                  },
                  true},
        EnterCase{"Research",
                  [](EnterInDialogs &t) {
                      auto *dialog = t.open(new DesktopAddResearch);
                      dialog->nameField()->setText(QStringLiteral("Sleep study"));
                      return CompleteForm{dialog->nameField(), dialog->saveButton()};
                  },
                  true},
        EnterCase{"Spreadsheet",
                  [](EnterInDialogs &t) {
                      auto *dialog = t.open(new DesktopAddExcel);
                      dialog->titleField()->setText(QStringLiteral("Vitals"));
                      dialog->columnRows().at(0)->field()->setText(QStringLiteral("Pulse"));
                      // Enter goes to the title field in this case, after a column has been
                      // filled.
                      return CompleteForm{dialog->titleField(), dialog->submitButton()};
                  },
                  true},
        EnterCase{"AddNewColumn",
                  [](EnterInDialogs &t) {
                      // Constructed with no column, as the add-column dialog.
                      auto *dialog = t.openPlain(new ColumnDialog(std::nullopt));
                      dialog->nameField()->setText(QStringLiteral("Pulse"));
                      return CompleteForm{dialog->nameField(), dialog->actionButton()};
                  },
                  true},
        EnterCase{"Duplicate",
                  [](EnterInDialogs &t) {
                      auto *dialog = t.openPlain(new DuplicateSpreadsheetDialog(QStringLiteral("Vitals")));
                      dialog->titleField()->setText(QStringLiteral("Vitals 2025"));
                      return CompleteForm{dialog->titleField(), dialog->createButton()};
                  },
                  true},
        EnterCase{"ImageUrl",
                  [](EnterInDialogs &t) {
                      auto *dialog = t.openPlain(new ImageUrlDialog(QString()));
                      // Any address the dialog's check accepts completes the form.
                      dialog->field()->setText(QStringLiteral("https://example.org/knee.jpg"));
                      return CompleteForm{dialog->field(), dialog->saveButton()};
                  },
                  true}),
    [](const auto &info) { return std::string(info.param.name); });

// Where Enter submits, a form its checks refuse keeps the focus in the
// field: what the doctor types next lands there.
TEST_F(RecordDialogKeys, AnEnterTheChecksRefuseLeavesTheFocusInTheField)
{
    // The event dialog opens with its name field focused, so Return reaches it without a focus
    // call.
    auto *dialog = open(new DesktopAddPersonalPhotos);
    ASSERT_TRUE(dialog->nameField()->hasFocus());
    press(Qt::Key_Return);
    // Return on the empty form runs the checks: both messages show, and nothing starts.
    EXPECT_EQ(dialog->nameMessage(), std::optional<QString>(QStringLiteral("Please enter Event Name")));
    EXPECT_EQ(dialog->dateMessage(), std::optional<QString>(QStringLiteral("Please enter Event Date")));
    EXPECT_FALSE(dialog->isLoading());
    press(Qt::Key_A);
    press(Qt::Key_B);
    // The focus stayed in the name field, so the unshifted keys land there as "ab".
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("ab"));
    EXPECT_EQ(restCalls("add-patient/"), 0);
}

TEST_F(RecordDialogKeys, EnterInTheDescriptionTakesALine)
{
    auto *dialog = open(new DesktopAddPersonalPhotos);
    dialog->nameField()->setText(QStringLiteral("Summer camp"));
    // The description is a multi-line editor, where Return is text rather than a submit.
    focus(dialog->descriptionField());
    press(Qt::Key_A);
    press(Qt::Key_Return);
    press(Qt::Key_B);
    // "a", a new line, then "b"; the dialog stays open and idle.
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_EQ(topDialog<DesktopAddPersonalPhotos>(), dialog);
}

// Tab visits every control of the patient dialog as it reads, top to
// bottom, and Backtab goes the same way back.
TEST_F(RecordDialogKeys, TabVisitsThePatientDialogInReadingOrder)
{
    // Eight stops in reading order, from the avatar badge to the submit button.
    DesktopAddPatients *dialog = openPatient();
    const QList<QWidget *> controls{dialog->avatar()->editBadge(), dialog->nameField()->editor(),
                                    dialog->phoneField()->editor(), dialog->diseasePicker(),
                                    dialog->dateBox(), dialog->ageField()->editor(),
                                    dialog->sexBox(), dialog->submitButton()};
    // Focus starts on the name editor even though the badge comes first in Tab order.
    EXPECT_EQ(QApplication::focusWidget(), dialog->nameField()->editor()) << "the dialog opens on its first text field";
    focus(controls.first());
    // With 8 controls, `i % 8` wraps the 8th Tab back to the badge, which checks that Tab cycles
    // within the dialog.
    for (int i = 1; i <= controls.size(); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls.at(i % controls.size())) << "Tab " << i;
    }
    // Starting from the badge after the wrap, Backtab reaches index 7, the submit button, first,
    // then walks down to 0.
    for (int i = controls.size() - 1; i >= 0; --i) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), controls.at(i)) << "Backtab to " << i;
    }
}

// The boxes that are no text field mark the focus as the text fields do:
// a 2 px outline in the ink.
struct FocusCase {
    const char *name;
    // Returns the control whose outline is checked.
    std::function<QWidget *(DesktopAddPatients *)> box;
};

void PrintTo(const FocusCase &c, std::ostream *os)
{
    *os << c.name;
}

class FocusedBox : public RecordDialogKeys, public ::testing::WithParamInterface<FocusCase> {
protected:
    // The outline's pixels at the middle of the box's left edge, outside in.
    static QList<QColor> leftEdge(QWidget *box)
    {
        // The widget's own rendering, so pixel (0, middle) is its left edge; x = 0 and 1 should be
        // ink, and x = 2 white inside the outline.
        const QImage drawn = box->grab().toImage();
        const int middle = drawn.height() / 2;
        return {drawn.pixelColor(0, middle), drawn.pixelColor(1, middle), drawn.pixelColor(2, middle)};
    }
};

TEST_P(FocusedBox, AFocusedBoxHasATwoPixelInkOutline)
{
    DesktopAddPatients *dialog = openPatient();
    QWidget *box = GetParam().box(dialog);
    // Focus goes elsewhere first, so the first grab shows the box unfocused.
    focus(dialog->nameField()->editor());
    EXPECT_NE(leftEdge(box).at(0).name(), ink.name()) << "unfocused, the outline is grey";
    focus(box);
    const QList<QColor> edge = leftEdge(box);
    EXPECT_EQ(edge.at(0).name(), ink.name());
    EXPECT_EQ(edge.at(1).name(), ink.name());
    // A third ink pixel would mean an outline wider than 2 px.
    EXPECT_EQ(edge.at(2).name(), QColor(Qt::white).name()) << "2 px, not more";
}

INSTANTIATE_TEST_SUITE_P(
    , FocusedBox,
    ::testing::Values(FocusCase{"Date", [](DesktopAddPatients *d) -> QWidget * { return d->dateBox(); }},
                      FocusCase{"Sex", [](DesktopAddPatients *d) -> QWidget * { return d->sexBox(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The disease box stands out while Tab holds it, as while its list is open,
// and Space opens the list.
TEST_F(RecordDialogKeys, TheDiseaseBoxMarksTheFocusAndSpaceOpensIt)
{
    DesktopAddPatients *dialog = openPatient();
    CustomDropDownWithSearch *picker = dialog->diseasePicker();
    // The disease picker comes right after the phone field in Tab order.
    focus(dialog->phoneField()->editor());
    press(Qt::Key_Tab);
    ASSERT_TRUE(picker->hasFocus());
    // The border grows to 2 px over time, so its width is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->currentBorderWidth() == 2; }, workTimeoutMs));
    EXPECT_EQ(picker->currentBorderColor().name(), ink.name());
    press(Qt::Key_Space);
    // Space opens the list while the picker has the focus.
    EXPECT_TRUE(picker->isOpen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    // Escape closes the list and leaves the focus on the picker.
    EXPECT_TRUE(picker->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(dialog->dateBox()->hasFocus());
    // After Tab leaves, the border animates back below 2 px, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->currentBorderWidth() < 2; }, workTimeoutMs));
}

// The kit's text field ends its editing on Enter, in the dialog too: the
// field lets the focus go, the dialog keeps it, and Tab goes on from the
// field.
TEST_F(RecordDialogKeys, TheKitFieldsDoneActionEndsEditingAndTabGoesOn)
{
    DesktopAddPatients *dialog = openPatient();
    focus(dialog->phoneField()->editor());
    press(Qt::Key_Return);
    // Return ends the field's editing, yet the application's focus widget stays inside the
    // dialog's route.
    EXPECT_FALSE(dialog->phoneField()->isFocused());
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && Route::of(focus) == Route::of(dialog)) << "the focus stays with the dialog";
    press(Qt::Key_Tab);
    // Tab and Backtab go on from the phone field, not from the start of the chain.
    EXPECT_EQ(QApplication::focusWidget(), dialog->diseasePicker());
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->phoneField()->editor());
}

// A choice made with the mouse leaves the focus on its box, so Tab goes on
// from there; the box shows no focus mark until the keys work it.
struct PickCase {
    const char *name;
    // The box the choice is made in.
    QWidget *(*box)(DesktopAddPatients *);
    // Opens the list, as a click on the box does, and clicks its second entry.
    void (*pick)(RecordDialogKeys &, DesktopAddPatients *);
    // Where Tab should land from that box.
    QWidget *(*next)(DesktopAddPatients *);
};

void PrintTo(const PickCase &c, std::ostream *os)
{
    *os << c.name;
}

class AfterAPick : public RecordDialogKeys, public ::testing::WithParamInterface<PickCase> {};

TEST_P(AfterAPick, TabGoesOnFromTheBox)
{
    // Two diseases so that row 1, Migraine, exists.
    rest.addDisease(doctorId, "Asthma");
    rest.addDisease(doctorId, "Migraine");
    DesktopAddPatients *dialog = openPatient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 2; }, workTimeoutMs));
    // The box receives focus only through the click, not beforehand.
    focus(dialog->nameField()->editor());
    GetParam().pick(*this, dialog);
    QWidget *box = GetParam().box(dialog);
    // The pick closes the list; its layer leaves the overlay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.overlay->findChild<DropDownListLayer *>(); }, workTimeoutMs));
    EXPECT_EQ(QApplication::focusWidget(), box);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), GetParam().next(dialog));
}

// The list of `box`, once a click on the box has opened it.
DropDownListLayer *openedByClick(RecordDialogKeys &t, QWidget *box)
{
    // A click on the box opens its list as a `DropDownListLayer` in the window's overlay.
    t.click(box);
    DropDownListLayer *list = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (list = t.window.overlay->findChild<DropDownListLayer *>()) != nullptr; },
                                workTimeoutMs));
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    , AfterAPick,
    ::testing::Values(
        PickCase{"Disease", [](DesktopAddPatients *d) -> QWidget * { return d->diseasePicker(); },
                 [](RecordDialogKeys &t, DesktopAddPatients *d) {
                     DropDownListLayer *list = openedByClick(t, d->diseasePicker());
                     ASSERT_NE(list, nullptr);
                     // Row 1 of two diseases is Migraine.
                     t.click(list->rows().at(1));
                     EXPECT_EQ(d->selectedDisease().value_or(Disease()).title, QStringLiteral("Migraine"));
                     // Scale back at 1.0 means the click left no focus mark on the picker.
                     EXPECT_TRUE(QTest::qWaitFor([d] { return d->diseasePicker()->scale() == 1.0; }, workTimeoutMs))
                         << "no focus mark after a click";
                 },
                 [](DesktopAddPatients *d) -> QWidget * { return d->dateBox(); }},
        PickCase{"Sex", [](DesktopAddPatients *d) -> QWidget * { return d->sexBox(); },
                 [](RecordDialogKeys &t, DesktopAddPatients *d) {
                     DropDownListLayer *list = openedByClick(t, d->sexBox());
                     ASSERT_NE(list, nullptr);
                     // Row 1 of the sex list gives "Female".
                     t.click(list->rows().at(1));
                     EXPECT_EQ(d->sex(), std::optional<QString>(QStringLiteral("Female")));
                 },
                 [](DesktopAddPatients *d) -> QWidget * { return d->submitButton(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// An open list takes the keys: Up and Down move through its entries, Return
// picks the current one, Escape closes it without a choice; the focus is on
// the box afterwards.
struct ListCase {
    const char *name;
    QWidget *(*box)(DesktopAddPatients *);
    // What the dialog holds as chosen, as text.
    QString (*chosen)(DesktopAddPatients *);
    // The second entry.
    QString second;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class OpenList : public RecordDialogKeys, public ::testing::WithParamInterface<ListCase> {};

TEST_P(OpenList, AnswersUpDownReturnAndEscape)
{
    // Three diseases give room to move: from no current entry, Down three times and Up once end on
    // the second row.
    for (const char *title : {"Asthma", "Diabetes", "Migraine"})
        rest.addDisease(doctorId, title);
    DesktopAddPatients *dialog = openPatient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 3; }, workTimeoutMs));
    QWidget *box = GetParam().box(dialog);
    const QString before = GetParam().chosen(dialog);

    DropDownListLayer *list = openedByClick(*this, box);
    ASSERT_NE(list, nullptr);
    // A list opened by click starts with no current entry.
    EXPECT_EQ(list->currentEntry(), nullptr);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(list->currentEntry(), list->rows().at(1));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.overlay->findChild<DropDownListLayer *>(); }, workTimeoutMs));
    EXPECT_EQ(GetParam().chosen(dialog), before) << "Escape chooses nothing";
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Escape went to the list; the dialog's route is still on top.
    EXPECT_EQ(window.navigator->topRoute(), Route::of(dialog)) << "Escape closed the list, not the dialog";

    // With the box focused, Space reopens the list.
    press(Qt::Key_Space);
    list = window.overlay->findChild<DropDownListLayer *>();
    ASSERT_NE(list, nullptr) << "Space opens the list";
    // Two Downs from no current entry reach the second entry, which Return chooses.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.overlay->findChild<DropDownListLayer *>(); }, workTimeoutMs));
    EXPECT_EQ(GetParam().chosen(dialog), GetParam().second);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

INSTANTIATE_TEST_SUITE_P(
    , OpenList,
    ::testing::Values(ListCase{"Disease", [](DesktopAddPatients *d) -> QWidget * { return d->diseasePicker(); },
                               [](DesktopAddPatients *d) {
                                   // The chosen disease's title, or an empty string when none is
                                   // chosen or it has no title.
                                   return d->selectedDisease() ? d->selectedDisease()->title.value_or(QString())
                                                               : QString();
                               },
                               QStringLiteral("Diabetes")},
                      ListCase{"Sex", [](DesktopAddPatients *d) -> QWidget * { return d->sexBox(); },
                               [](DesktopAddPatients *d) { return d->sex().value_or(QString()); },
                               QStringLiteral("Female")}),
    [](const auto &info) { return std::string(info.param.name); });

// Enter in the disease list's search field, which lies above the dialog,
// picks what the keys stand on and never presses the dialog's button.
TEST_F(RecordDialogKeys, EnterInTheListsSearchFieldNeverPressesTheDialogsButton)
{
    // Two diseases, of which "mig" matches only Migraine.
    for (const char *title : {"Asthma", "Migraine"})
        rest.addDisease(doctorId, title);
    DesktopAddPatients *dialog = openPatient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 2; }, workTimeoutMs));
    DropDownListLayer *list = openedByClick(*this, dialog->diseasePicker());
    ASSERT_NE(list, nullptr);
    // The search field lies in the overlay above the dialog, so a click is what gives it focus.
    click(list->searchField());
    ASSERT_TRUE(list->searchField()->hasFocus());
    QTest::keyClicks(list->searchField(), QStringLiteral("mig"));
    press(Qt::Key_Return);
    // Return with no current entry changes nothing and keeps the list open.
    EXPECT_TRUE(dialog->diseasePicker()->isOpen()) << "nothing is current yet";
    press(Qt::Key_Down);
    // Down then Return choose Migraine and close the list.
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->diseasePicker()->isOpen(); }, workTimeoutMs));
    EXPECT_EQ(dialog->selectedDisease().value_or(Disease()).title, QStringLiteral("Migraine"));
    EXPECT_EQ(dialog->message(DesktopAddPatients::Field::name), std::nullopt) << "the dialog's checks ran";
    EXPECT_FALSE(dialog->isLoading());
    // None of the Returns pressed the dialog's button: nothing is busy and nothing was sent.
    EXPECT_EQ(restCalls("add-patient/"), 0);
}

// Each dialog as its opener shows it, and where the doctor's typing should
// go when it opens: its first text field, or its first control without one.
struct DialogCase {
    const char *name;
    // Opens the dialog and returns it.
    std::function<QWidget *(RecordDialogKeys &)> open;
    // Given the opened dialog, the widget that should hold focus.
    std::function<QWidget *(QWidget *dialog)> opensOn;
};

void PrintTo(const DialogCase &c, std::ostream *os)
{
    *os << c.name;
}

class EveryDialog : public RecordDialogKeys, public ::testing::WithParamInterface<DialogCase> {
protected:
    // The controls Tab visits, from where the focus stands.
    QList<QWidget *> tabChain()
    {
        // The chain starts with the widget that has focus now.
        QList<QWidget *> chain{QApplication::focusWidget()};
        // Stops when Tab returns to the start or focus is lost; 40 presses cap a chain that never
        // returns to its start.
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == chain.first())
                break;
            chain.append(focus);
        }
        return chain;
    }

    // What the window shows of `widget` and a little around it.
    QImage around(const QWidget *widget)
    {
        // The widget's place in window coordinates, widened by 3 px on each side so an outline
        // drawn just outside the widget is caught.
        const QRect place(widget->mapTo(&window.window, QPoint(0, 0)), widget->size());
        return window.window.grab(place.adjusted(-3, -3, 3, 3)).toImage();
    }
};

QString nameOf(const QWidget *w)
{
    // Class name plus button text and tooltip, enough to tell the controls apart in a failure
    // message.
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QLatin1Char(' ') + button->text();
    if (!w->toolTip().isEmpty())
        name += QLatin1Char(' ') + w->toolTip();
    return name;
}

TEST_P(EveryDialog, OpensOnItsFirstTextField)
{
    QWidget *dialog = GetParam().open(*this);
    // Checks where focus stands right after opening, with no key pressed.
    EXPECT_EQ(QApplication::focusWidget(), GetParam().opensOn(dialog));
}

// Every control Tab visits marks the focus where an eye sees it.
TEST_P(EveryDialog, EveryTabStopShowsTheFocus)
{
    QWidget *dialog = GetParam().open(*this);
    // A chain of one would mean Tab never moved.
    const QList<QWidget *> chain = tabChain();
    ASSERT_GE(chain.size(), 2);
    // Nothing focused and nothing moving: every control at rest.
    QApplication::focusWidget()->clearFocus();
    // Waits until every custom text field and drop-down is back at scale 1.0, so the images taken
    // at rest hold no leftover focus animation.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<CustomTextfield *> fields = dialog->findChildren<CustomTextfield *>();
            const QList<CustomDropDownWithSearch *> boxes = dialog->findChildren<CustomDropDownWithSearch *>();
            return std::all_of(fields.cbegin(), fields.cend(), [](const CustomTextfield *f) { return f->scale() == 1.0; }) &&
                   std::all_of(boxes.cbegin(), boxes.cend(), [](const CustomDropDownWithSearch *b) { return b->scale() == 1.0; });
        },
        workTimeoutMs));
    // One image at rest per chain entry, of the area around what `markOwner` returns for it.
    QList<QImage> atRest;
    for (const QWidget *control : chain)
        atRest << around(markOwner(const_cast<QWidget *>(control), dialog));

    QStringList unmarked;
    // Each control is focused as Tab would focus it, and then has up to `markTimeoutMs` to change
    // visibly.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QWidget *control = chain.at(i);
        control->setFocus(Qt::TabFocusReason);
        const QWidget *owner = markOwner(control, dialog);
        // Unmarked controls are collected rather than failing at once, so one run lists them all.
        if (!QTest::qWaitFor([&] { return visiblyChanged(atRest.at(i), around(owner)); }, markTimeoutMs))
            unmarked << nameOf(control);
    }
    EXPECT_TRUE(unmarked.isEmpty()) << "no focus mark on: " << unmarked.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , EveryDialog,
    ::testing::Values(
        DialogCase{"Patient", [](RecordDialogKeys &t) -> QWidget * { return t.openPatient(); },
                   [](QWidget *d) { return static_cast<DesktopAddPatients *>(d)->nameField()->editor(); }},
        DialogCase{"Event", [](RecordDialogKeys &t) -> QWidget * { return t.open(new DesktopAddPersonalPhotos); },
                   [](QWidget *d) -> QWidget * { return static_cast<DesktopAddPersonalPhotos *>(d)->nameField(); }},
        DialogCase{"Research", [](RecordDialogKeys &t) -> QWidget * { return t.open(new DesktopAddResearch); },
                   [](QWidget *d) -> QWidget * { return static_cast<DesktopAddResearch *>(d)->nameField(); }},
        DialogCase{"Spreadsheet", [](RecordDialogKeys &t) -> QWidget * { return t.open(new DesktopAddExcel); },
                   [](QWidget *d) -> QWidget * { return static_cast<DesktopAddExcel *>(d)->titleField(); }},
        DialogCase{"CreateFolder",
                   [](RecordDialogKeys &t) -> QWidget * {
                       return t.openPlain(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create,
                                                           t.folderOf(QStringLiteral("Anna"))));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<CreateFolder *>(d)->nameField(); }},
        DialogCase{"RenameFile",
                   [](RecordDialogKeys &t) -> QWidget * {
                       return t.openPlain(new UpdateFileName(QStringLiteral("Rename File"),
                                                             t.folderOf(QStringLiteral("Anna/Scans/knee.jpg")),
                                                             QStringLiteral("knee.jpg")));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<UpdateFileName *>(d)->nameField(); }},
        DialogCase{"DeleteFile",
                   [](RecordDialogKeys &t) -> QWidget * {
                       // A delete confirmation opens on its cancel button.
                       return t.openPlain(
                           new DeleteFile(QStringLiteral("knee.jpg"), t.folderOf(QStringLiteral("Anna/Scans/knee.jpg"))));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<DeleteFile *>(d)->cancelButton(); }},
        DialogCase{"AddDisease", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new DesktopAddDiseases); },
                   [](QWidget *d) -> QWidget * { return static_cast<DesktopAddDiseases *>(d)->nameField(); }},
        DialogCase{"DeleteDisease",
                   [](RecordDialogKeys &t) -> QWidget * {
                       // The disease is passed as id 1 and its title.
                       return t.openPlain(new DeleteDiseases(1, QStringLiteral("Asthma")));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<DeleteDiseases *>(d)->cancelButton(); }},
        DialogCase{"AddCategory", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new DesktopAddCategory); },
                   [](QWidget *d) -> QWidget * { return static_cast<DesktopAddCategory *>(d)->nameField(); }},
        DialogCase{"CategoryField", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new AddCategoryFieldPopUp); },
                   [](QWidget *d) -> QWidget * { return static_cast<AddCategoryFieldPopUp *>(d)->nameField(); }},
        DialogCase{"DeleteCategory",
                   [](RecordDialogKeys &t) -> QWidget * {
                       return t.openPlain(new DeleteCategoryPopUp(1, QStringLiteral("Labs")));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<DeleteCategoryPopUp *>(d)->cancelButton(); }},
        DialogCase{"AddNewColumn", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new ColumnDialog(std::nullopt)); },
                   [](QWidget *d) -> QWidget * { return static_cast<ColumnDialog *>(d)->nameField(); }},
        DialogCase{"Duplicate",
                   [](RecordDialogKeys &t) -> QWidget * {
                       return t.openPlain(new DuplicateSpreadsheetDialog(QStringLiteral("Vitals")));
                   },
                   [](QWidget *d) -> QWidget * { return static_cast<DuplicateSpreadsheetDialog *>(d)->titleField(); }},
        DialogCase{"ImageUrl", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new ImageUrlDialog(QString())); },
                   [](QWidget *d) -> QWidget * { return static_cast<ImageUrlDialog *>(d)->field(); }},
        DialogCase{"ImageOptions", [](RecordDialogKeys &t) -> QWidget * { return t.openPlain(new ImageOptionsDialog(true)); },
                   [](QWidget *d) -> QWidget * { return static_cast<ImageOptionsDialog *>(d)->options().first(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
