/*
 * Drives the home page and the older patients list inside the records test window, opening record
 * dialogs through their buttons and menus and checking what each page shows and reloads
 * afterwards. Each test seeds records with addRecord before pushing the page, because the page
 * loads when pushed and the helpers wait for its recordsLoaded signal. The parameterized
 * HomeDialogClosing suite ends a dialog in five ways and counts the page's reloads, and
 * HomeRecords reuses its helpers for size and card-click checks. LegacyList covers search,
 * editing, deleting and a failed load. Server traffic is shaped through the fixture's holdAll,
 * failNext and restCalls.
 */
#include "records/records_fixture.h"

#include "framework/page_route.h"
#include "view/details/desktop_patients_list.h"
#include "view/home/add_new_button.h"
#include "view/home/create_new_dialog.h"
#include "view/home/create_option_tile.h"
#include "view/home/desktop_home.h"
#include "widgets/records/card_menu.h"
#include "widgets/records/delete_patients.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives one entry per record in the same order, with an empty string where a record has no name,
// so lists of names can be compared directly.
QStringList shownNames(const QList<const ListPatientsResponseDatum *> &records)
{
    QStringList names;
    for (const ListPatientsResponseDatum *record : records)
        names.append(record->name_of_patient.value_or(QString()));
    return names;
}

// The ways a record dialog of the home page ends.
enum class Way { clickOutside, closeIcon, savedAndClosedItself, clickOutsideDuringTheSave, editClickedOutside };

// tile is read only by openFromCreateNew, so the editClickedOutside row's tile has no effect: that
// dialog comes from a card's edit action.
struct ClosingCase {
    const char *name;
    Way way;
    int tile; // Create New's tile: 0 patient, 1 event, 2 research
    // The record the dialog saved is listed after the reload.
    bool listsTheNewRecord;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ClosingCase &c, std::ostream *out)
{
    *out << c.name;
}

class HomeDialogClosing : public RecordsWindowTest, public ::testing::WithParamInterface<ClosingCase> {
protected:
    // The spy is made before the push so a load that finishes during the push is still caught; on
    // a timeout the test fails but the page is still returned.
    DesktopHome *showHome()
    {
        auto *home = new DesktopHome;
        QSignalSpy loaded(home, &DesktopHome::recordsLoaded);
        (void)window.navigator->push(new PageRoute(home));
        EXPECT_TRUE(loaded.wait(10000));
        return home;
    }

    // Returns null after a failed expectation if no CreateNewDialog comes up or no RecordDialog
    // appears within two seconds, so callers must assert on the result.
    QWidget *openFromCreateNew(DesktopHome *home, int tile)
    {
        QTest::mouseClick(home->addButton(), Qt::LeftButton);
        auto *create = qobject_cast<CreateNewDialog *>(topScreen());
        EXPECT_NE(create, nullptr);
        if (!create)
            return nullptr;
        QTest::mouseClick(create->tiles().at(tile), Qt::LeftButton);
        QWidget *dialog = nullptr;
        // The lambda assigns dialog on each poll, so the dialog that ended the wait is the one
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<RecordDialog>()) != nullptr; }, 2000));
        return dialog;
    }
};

// However a dialog ends, the list reloads once, and only once it is done:
// after a save that outlived the dialog, the new record is listed.
TEST_P(HomeDialogClosing, ReloadsTheListExactlyOnce)
{
    const ClosingCase &c = GetParam();
    addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
               {"folder_id", folderOf(QStringLiteral("Camp")).toStdString()}});
    DesktopHome *home = showHome();
    // The saves ask for the list too (to find a record with the same
    // folder): the page's own reloads are counted.
    QSignalSpy reloads(home, &DesktopHome::recordsLoaded);

    // A QPointer turns null when the dialog is deleted, which the check after the reload relies
    // on.
    QPointer<QWidget> dialog;
    if (c.way == Way::editClickedOutside) {
        // The only record is Camp with useCase personalPhotos, so editing the first card must open
        // DesktopAddPersonalPhotos in editing mode.
        home->grid()->visibleCards().at(0)->menu()->action(CardMenu::edit)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DesktopAddPersonalPhotos>()) != nullptr; }, 2000));
        EXPECT_TRUE(qobject_cast<FolderRecordDialog *>(dialog)->isEditing());
    } else {
        dialog = openFromCreateNew(home, c.tile);
    }
    ASSERT_TRUE(dialog);

    switch (c.way) {
    case Way::clickOutside:
    case Way::editClickedOutside:
        // A click at (5, 5) in the window lands outside the dialog's box, which dismisses it
        // without saving.
        window.click(QPoint(5, 5));
        break;
    case Way::closeIcon:
        qobject_cast<FolderRecordDialog *>(dialog)->closeButton()->click();
        break;
    case Way::savedAndClosedItself: {
        auto *research = qobject_cast<DesktopAddResearch *>(dialog);
        research->nameField()->setText(QStringLiteral("Sleep study"));
        research->saveResearch();
        break;
    }
    case Way::clickOutsideDuringTheSave: {
        auto *research = qobject_cast<DesktopAddResearch *>(dialog);
        research->nameField()->setText(QStringLiteral("Sleep study"));
        // Requests to add-patient/ are held so the save stays in flight; once exactly one is held,
        // the dialog is dismissed and the page must be back on top with no reload yet.
        holdAll("add-patient/");
        research->saveResearch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
        window.click(QPoint(5, 5));
        ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == home; }, 2000));
        EXPECT_EQ(reloads.size(), 0) << "not while the save runs";
        // Faults are cleared before the held request is released, so it completes normally and the
        // reload can follow it.
        rest.clearFaults();
        rest.releaseHeld();
        break;
    }
    }

    // The first own reload must come within ten seconds; after the dialog is deleted and pending
    // events run, the count must still be one, so a late close cannot add a second reload.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == home && reloads.size() == 1; }, 10000));
    // The dialog is gone: nothing of it can close or reload anything later.
    QTRY_VERIFY(dialog.isNull());
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads.size(), 1);
    EXPECT_FALSE(home->isReloading());
    EXPECT_EQ(topScreen(), home);
    // Only the research cases save "Sleep study", so only they expect it in the filtered list.
    EXPECT_EQ(shownNames(home->filteredPatientsData()).contains(QStringLiteral("Sleep study")), c.listsTheNewRecord);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HomeDialogClosing,
    ::testing::Values(ClosingCase{"patientClickedOutside", Way::clickOutside, 0, false},
                      ClosingCase{"eventCloseIcon", Way::closeIcon, 1, false},
                      ClosingCase{"researchSaved", Way::savedAndClosedItself, 2, true},
                      ClosingCase{"researchClickedOutsideDuringTheSave", Way::clickOutsideDuringTheSave, 2, true},
                      ClosingCase{"eventEditClickedOutside", Way::editClickedOutside, 1, false}),
    [](const auto &info) { return std::string(info.param.name); });

using HomeRecords = HomeDialogClosing;

TEST_F(HomeRecords, ThePatientDialogStandsInItsBoxAndAnEventOpensItsFolders)
{
    addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
               {"folder_id", folderOf(QStringLiteral("Camp")).toStdString()}});
    DesktopHome *home = showHome();
    QWidget *patient = openFromCreateNew(home, 0);
    ASSERT_NE(qobject_cast<DesktopAddPatients *>(patient), nullptr);
    // The patient dialog from tile 0 must be exactly this size.
    EXPECT_EQ(patient->size(), QSize(490, 700));
    window.click(QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == home && !home->isReloading(); }, 5000));

    DesktopPatientsListCard *card = home->grid()->visibleCards().at(0);
    // A click inside the first card opens Camp's folder in the drive view, with file and folder
    // both set to its folder id and name.
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(drive->currentPage(), 11);
    EXPECT_EQ(drive->fileId(), folderOf(QStringLiteral("Camp")));
    EXPECT_EQ(drive->fileName(), QStringLiteral("Camp"));
    EXPECT_EQ(drive->folderId(), folderOf(QStringLiteral("Camp")));
    EXPECT_EQ(drive->folderName(), QStringLiteral("Camp"));
}

class LegacyList : public RecordsWindowTest {
protected:
    // Same wait-for-first-load pattern as showHome, for the list page.
    DesktopPatientsList *showList()
    {
        auto *list = new DesktopPatientsList;
        QSignalSpy loaded(list, &DesktopPatientsList::recordsLoaded);
        (void)window.navigator->push(new PageRoute(list));
        EXPECT_TRUE(loaded.wait(10000));
        return list;
    }
};

TEST_F(LegacyList, TheSearchAlsoFindsTheAgeAndTheSex)
{
    addRecord({{"name_of_patient", "Anna"}, {"age", 35}, {"sex", "Female"}});
    addRecord({{"name_of_patient", "Bob"}, {"phone_of_patient", "0151355"}, {"sex", "Male"}});
    addRecord({{"name_of_patient", "Carla"}, {"age", 53}});
    DesktopPatientsList *list = showList();
    EXPECT_EQ(list->content(), DesktopPatientsList::Content::grid);
    EXPECT_EQ(list->grid()->config().columns, 3);

    // Bob has no age but his phone contains 35, and Carla's age 53 does not, so two records match.
    QTest::keyClicks(list->searchField(), QStringLiteral("35"));
    EXPECT_EQ(shownNames(list->shownRecords()), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    // "Female" contains "male", so the upper-case query must match both sexes regardless of case,
    // while Carla, with no sex, drops out.
    list->searchField()->setText(QStringLiteral("MALE"));
    EXPECT_EQ(shownNames(list->shownRecords()), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    list->searchField()->setText(QStringLiteral("fem"));
    EXPECT_EQ(shownNames(list->shownRecords()), QStringList{QStringLiteral("Anna")});
    // No record matches, so the page must switch to its empty content; clearing the field shows
    // all three again.
    list->searchField()->setText(QStringLiteral("zz"));
    EXPECT_EQ(list->content(), DesktopPatientsList::Content::empty);
    list->searchField()->clear();
    EXPECT_EQ(list->shownRecords().size(), 3);
}

// Every kind edits in the patient dialog here; each dialog reloads the list.
TEST_F(LegacyList, AnEventEditsInThePatientDialogAndEveryDialogReloads)
{
    addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
               {"folder_id", folderOf(QStringLiteral("Camp")).toStdString()}});
    DesktopPatientsList *list = showList();
    // Counted after the first load, so each closed dialog must add exactly one list-patient/ call.
    const int before = restCalls("list-patient/");

    list->grid()->visibleCards().at(0)->menu()->action(CardMenu::edit)->trigger();
    DesktopAddPatients *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DesktopAddPatients>()) != nullptr; }, 2000));
    EXPECT_TRUE(dialog->isEditing());
    window.click(QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls("list-patient/") == before + 1 && !list->isReloading(); }, 5000));

    // Cancelling the delete confirmation must still reload the list once and show no toast.
    list->grid()->visibleCards().at(0)->menu()->action(CardMenu::remove)->trigger();
    DeletePatients *remove = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (remove = qobject_cast<DeletePatients *>(topScreen())) != nullptr; }, 2000));
    remove->cancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls("list-patient/") == before + 2; }, 5000));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(LegacyList, AFailedLoadSaysSo)
{
    // The first list request answers with status 500, so the page must show its failed content
    // rather than an empty one.
    failNext("list-patient/", 500);
    DesktopPatientsList *list = showList();
    EXPECT_EQ(list->content(), DesktopPatientsList::Content::failed);
}

} // namespace
