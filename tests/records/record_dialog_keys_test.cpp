#include "records/records_fixture.h"

#include "framework/page_route.h"
#include "model/record/record_dates.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/custom_textfield.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/drop_down_list_layer.h"
#include "widgets/excel/column_name_row.h"
#include "widgets/excel/desktop_add_excel.h"
#include "widgets/records/avatar_picker.h"
#include "widgets/records/date_box.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"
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

#include <functional>
#include <ostream>

namespace {

const QColor ink(0x04, 0x12, 0x27);

class RecordDialogKeys : public RecordsWindowTest {
protected:
    RecordDialogKeys()
    {
        useBackend(StorageBackend::device);
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        QCoreApplication::processEvents();
    }

    // Shows `dialog` in its frame as the record pages do.
    template<class Dialog>
    Dialog *open(Dialog *dialog, std::optional<QSize> box = std::nullopt)
    {
        RecordDialogHost::show(page, dialog, box, [] {});
        const auto shown = [&] { return topDialog<Dialog>() == dialog && dialog->isVisible(); };
        EXPECT_TRUE(QTest::qWaitFor(shown, workTimeoutMs));
        QCoreApplication::processEvents();
        return dialog;
    }

    DesktopAddPatients *openPatient()
    {
        const int loads = restCalls("list-disease/");
        auto *dialog = open(new DesktopAddPatients, DesktopAddPatients::boxSize);
        EXPECT_TRUE(QTest::qWaitFor([&] { return restCalls("list-disease/") > loads && rest.inFlight() == 0; },
                                    workTimeoutMs));
        return dialog;
    }

    void focus(QWidget *widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, workTimeoutMs));
    }

    // The key as the platform delivers it: to the widget with the focus.
    void press(Qt::Key key) { QTest::keyClick(window.window.windowHandle(), key); }


    // A patient form that passes every check.
    void fillPatient(DesktopAddPatients *dialog)
    {
        dialog->nameField()->setText(QStringLiteral("Anna"));
        dialog->phoneField()->setText(QStringLiteral("0151234567"));
        dialog->ageField()->setText(QStringLiteral("35"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->diseaseList().isEmpty(); }, workTimeoutMs));
        dialog->diseasePicker()->openList();
        ASSERT_NE(dialog->diseasePicker()->listLayer(), nullptr);
        dialog->diseasePicker()->listLayer()->rows().at(0)->click();
        pickDate(dialog->dateBox(), QDate(2024, 3, 5));
        dialog->sexBox()->setCurrentIndex(1);
        emit dialog->sexBox()->activated(1);
    }

    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return topScreen() == page; }, workTimeoutMs);
    }

    QWidget *page = nullptr;
};

class EnterSaves;

// One record dialog as a row: opened with a form that passes its checks,
// and the one-line field Enter is pressed in.
struct SaveCase {
    const char *name;
    std::function<QLineEdit *(EnterSaves &)> openFilled;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class EnterSaves : public RecordDialogKeys, public ::testing::WithParamInterface<SaveCase> {
public:
    using RecordDialogKeys::fillPatient;
    using RecordDialogKeys::open;
    using RecordDialogKeys::openPatient;
    using RecordDialogKeys::pickDate;
};

// Enter saves as the dialog's button does, and a second Enter while the
// save runs sends nothing more.
TEST_P(EnterSaves, EnterInAOneLineFieldSavesOnce)
{
    rest.addDisease(doctorId, "Asthma");
    QLineEdit *field = GetParam().openFilled(*this);
    ASSERT_NE(field, nullptr);
    focus(field);
    holdAll("add-patient/");
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, workTimeoutMs));
    press(Qt::Key_Return);
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("add-patient/"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , EnterSaves,
    ::testing::Values(SaveCase{"Patient",
                               [](EnterSaves &self) {
                                   DesktopAddPatients *dialog = self.openPatient();
                                   self.fillPatient(dialog);
                                   return qobject_cast<QLineEdit *>(dialog->ageField()->editor());
                               }},
                      SaveCase{"Event",
                               [](EnterSaves &self) {
                                   auto *dialog = self.open(new DesktopAddPersonalPhotos);
                                   dialog->nameField()->setText(QStringLiteral("Summer camp"));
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
                                   QLineEdit *column = dialog->columnRows().at(0)->field();
                                   column->setText(QStringLiteral("Pulse"));
                                   return column;
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordDialogKeys, EnterInAnEmptyFormShowsTheChecksAndSendsNothing)
{
    DesktopAddPatients *dialog = openPatient();
    focus(dialog->nameField()->editor());
    press(Qt::Key_Return);
    EXPECT_EQ(dialog->message(DesktopAddPatients::Field::name), QStringLiteral("Please enter Name"));
    EXPECT_EQ(dialog->message(DesktopAddPatients::Field::sex), QStringLiteral("Please select Sex"));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_EQ(restCalls("add-patient/"), 0);
}

TEST_F(RecordDialogKeys, EnterInTheDescriptionTakesALine)
{
    auto *dialog = open(new DesktopAddPersonalPhotos);
    dialog->nameField()->setText(QStringLiteral("Summer camp"));
    focus(dialog->descriptionField());
    press(Qt::Key_A);
    press(Qt::Key_Return);
    press(Qt::Key_B);
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_EQ(topDialog<DesktopAddPersonalPhotos>(), dialog);
}

// Tab visits every control of the patient dialog as it reads, top to
// bottom, and Backtab goes the same way back.
TEST_F(RecordDialogKeys, TabVisitsThePatientDialogInReadingOrder)
{
    DesktopAddPatients *dialog = openPatient();
    const QList<QWidget *> controls{dialog->avatar()->editBadge(), dialog->nameField()->editor(),
                                    dialog->phoneField()->editor(), dialog->diseasePicker(),
                                    dialog->dateBox(), dialog->ageField()->editor(),
                                    dialog->sexBox(), dialog->submitButton()};
    EXPECT_EQ(QApplication::focusWidget(), controls.first()) << "the dialog opens on its first control";
    focus(controls.first());
    for (int i = 1; i <= controls.size(); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls.at(i % controls.size())) << "Tab " << i;
    }
    for (int i = controls.size() - 1; i >= 0; --i) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), controls.at(i)) << "Backtab to " << i;
    }
}

// The boxes that are no text field mark the focus as the text fields do:
// a 2 px outline in the ink.
struct FocusCase {
    const char *name;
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
        const QImage drawn = box->grab().toImage();
        const int middle = drawn.height() / 2;
        return {drawn.pixelColor(0, middle), drawn.pixelColor(1, middle), drawn.pixelColor(2, middle)};
    }
};

TEST_P(FocusedBox, AFocusedBoxHasATwoPixelInkOutline)
{
    DesktopAddPatients *dialog = openPatient();
    QWidget *box = GetParam().box(dialog);
    focus(dialog->nameField()->editor());
    EXPECT_NE(leftEdge(box).at(0).name(), ink.name()) << "unfocused, the outline is grey";
    focus(box);
    const QList<QColor> edge = leftEdge(box);
    EXPECT_EQ(edge.at(0).name(), ink.name());
    EXPECT_EQ(edge.at(1).name(), ink.name());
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
    focus(dialog->phoneField()->editor());
    press(Qt::Key_Tab);
    ASSERT_TRUE(picker->hasFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->currentBorderWidth() == 2; }, workTimeoutMs));
    EXPECT_EQ(picker->currentBorderColor().name(), ink.name());
    press(Qt::Key_Space);
    EXPECT_TRUE(picker->isOpen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(picker->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(dialog->dateBox()->hasFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->currentBorderWidth() < 2; }, workTimeoutMs));
}

} // namespace
