/*
 * Drives the online home page end to end against the fake REST service. Each test seeds records,
 * shows the page through the fixture, then acts through the page's widgets, its dialogs and fault
 * hooks on the fake server. It then checks the names shown, the content state and how many times
 * list-patient/ was requested. Those request counts tell which actions reload the list and which
 * only refilter the records already held. Held faults pause a request so a test can act while it
 * is in flight.
 */
#include "home/home_fixture.h"

#include "framework/dialog_route.h"
#include "platform/preferences.h"
#include "services/auth/auth_session.h"
#include "view/home/active_filter_chip.h"
#include "view/home/add_new_button.h"
#include "view/home/create_new_dialog.h"
#include "view/home/create_option_tile.h"
#include "view/home/desktop_home.h"
#include "view/home/filter_dialog.h"
#include "view/home/filter_option_row.h"
#include "view/home/home_filter_button.h"
#include "widgets/no_page_found.h"
#include "widgets/records/card_menu.h"
#include "widgets/records/delete_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/search_bar.h"
#include "widgets/text_montserrat.h"
#include "widgets/toast.h"

#include "framework/page_route.h"
#include "support/run_task.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the page's filtered records in the page's order; a record without a name gives an empty
// string, so there is still one entry per record.
QStringList shownNames(const DesktopHome *home)
{
    QStringList names;
    for (const ListPatientsResponseDatum *record : home->filteredPatientsData())
        names.append(record->name_of_patient.value_or(QString()));
    return names;
}

// Collects the trimmed message of every Toast child of the overlay at the moment of the call, so a
// test can check for one message or for none.
QStringList toastMessages(const TestWindow &window)
{
    QStringList messages;
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        messages.append(toast->content().message.trimmed());
    return messages;
}

// Records what the session asks of the navigator.
class RecordingSessionNavigator : public SessionNavigator {
public:
    // Counts the calls and navigates nowhere, so a test can see that an unauthorised answer
    // reached the navigator.
    QCoro::Task<> showSignInAsOnlyScreen() override
    {
        ++calls;
        co_return;
    }
    int calls = 0;
};

class HomePage : public HomeTest {
protected:
    // Five records chosen for edge cases: two Bobs differing only in case, a useCase "Doctor" with
    // a capital, an event whose phone text "Day 12" is the only field holding "12", and an
    // all-caps name. Sorted by code unit they come out as Anna, Bob, JOANNA, Xena, bob, since
    // capitals come before lower case.
    void seedMixedKinds()
    {
        addRecord({{"name_of_patient", "bob"}, {"useCase", "doctor"}});
        addRecord({{"name_of_patient", "Anna"}, {"phone_of_patient", "0151"}, {"useCase", "doctor"}});
        addRecord({{"name_of_patient", "Bob"}, {"useCase", "personalPhotos"}, {"phone_of_patient", "Day 12"}});
        addRecord({{"name_of_patient", "JOANNA"}, {"useCase", "excel"}});
        addRecord({{"name_of_patient", "Xena"}, {"useCase", "Doctor"}});
    }

    // Gives nullptr when no route is on top or the top screen is of another type, so waits can
    // poll it until a dialog appears or goes.
    template<class Screen>
    Screen *topDialog() const
    {
        return qobject_cast<Screen *>(topScreen());
    }

    // Keys go after what the editor already holds, so successive calls build up one search: "a"
    // then "nn" searches for "ann".
    void typeSearch(DesktopHome *home, const QString &text)
    {
        home->searchBar()->editor()->setFocus();
        QTest::keyClicks(home->searchBar()->editor(), text);
    }
};

TEST_F(HomePage, ShowsTheSortedRecordsAsCards)
{
    seedMixedKinds();
    DesktopHome *home = showHome(1280);
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);
    EXPECT_EQ(shownNames(home), (QStringList{"Anna", "Bob", "JOANNA", "Xena", "bob"}));
    EXPECT_EQ(home->grid()->config(), (GridConfig{2, 238}));
    const QList<DesktopPatientsListCard *> cards = home->grid()->visibleCards();
    ASSERT_EQ(cards.size(), 5);
    EXPECT_EQ(cards.first()->model().title, QStringLiteral("Anna"));
    EXPECT_EQ(home->userText()->text(), QStringLiteral("User"));
    // One request each for patients and diseases shows that the first load made no extra calls.
    EXPECT_EQ(restCalls("list-patient/"), 1);
    EXPECT_EQ(restCalls("list-disease/"), 1);
    // The start prepares the doctor's cloud root.
    EXPECT_TRUE(QTest::qWaitFor([&] { return storage.tree().count(std::to_string(doctorId) + "/.keep") == 1; }, 5000));
}

TEST_F(HomePage, SearchFiltersAndTheClearButtonShowsAllAgain)
{
    seedMixedKinds();
    DesktopHome *home = showHome();
    EXPECT_FALSE(home->searchBar()->clearButton()->isVisible());
    typeSearch(home, QStringLiteral("a"));
    EXPECT_TRUE(home->searchBar()->clearButton()->isVisible());
    typeSearch(home, QStringLiteral("nn"));
    // The search is now "ann", matched without regard to case: Anna and JOANNA hold it, the Bobs
    // and Xena do not.
    EXPECT_EQ(shownNames(home), (QStringList{"Anna", "JOANNA"}));
    EXPECT_EQ(home->grid()->visibleCards().size(), 2);
    // The search is now "annzz", which no record holds, so the page falls back to its empty state
    // with the generic title.
    typeSearch(home, QStringLiteral("zz"));
    EXPECT_EQ(home->content(), DesktopHome::Content::empty);
    EXPECT_EQ(home->emptyState()->titleText()->text(), QStringLiteral("No Items Found"));
    QTest::mouseClick(home->searchBar()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(home->searchBar()->text().isEmpty());
    EXPECT_FALSE(home->searchBar()->clearButton()->isVisible());
    EXPECT_EQ(shownNames(home).size(), 5);
    // Searching reloads nothing.
    EXPECT_EQ(restCalls("list-patient/"), 1);
}

TEST_F(HomePage, FilterDialogChipAndEmptyStates)
{
    seedMixedKinds();
    DesktopHome *home = showHome();
    EXPECT_FALSE(home->activeFilterChip()->isVisible());
    QTest::mouseClick(home->filterButton(), Qt::LeftButton);
    auto *dialog = topDialog<FilterDialog>();
    ASSERT_NE(dialog, nullptr);
    // There are five options, and the first is selected while no filter is set; the option at
    // index 1 is Patients.
    ASSERT_EQ(dialog->options().size(), 5);
    EXPECT_TRUE(dialog->options().at(0)->isSelected());
    QTest::mouseClick(dialog->options().at(1), Qt::LeftButton); // Patients
    // The dialog closes itself after a choice, so the test waits for its route to leave before
    // checking the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() == home; }, 2000));
    EXPECT_EQ(home->typeFilter(), UseCaseType::doctor);
    // "Doctor" with a capital is no patient for the filter.
    EXPECT_EQ(shownNames(home), (QStringList{"Anna", "bob"}));
    EXPECT_TRUE(home->filterButton()->isMarked());
    EXPECT_TRUE(home->activeFilterChip()->isVisible());
    EXPECT_EQ(home->activeFilterChip()->text(), QStringLiteral("Showing: Patients"));
    EXPECT_EQ(home->searchBar()->hint(), QStringLiteral("Search Patients"));

    // With the filter on, "12" matches only the event Bob through its phone text, and the filter
    // hides that record, so the empty state uses the kind's own wording.
    typeSearch(home, QStringLiteral("12"));
    EXPECT_EQ(home->content(), DesktopHome::Content::empty);
    EXPECT_EQ(home->emptyState()->titleText()->text(), QStringLiteral("No Patients Found"));
    EXPECT_EQ(home->emptyState()->subtitleText()->text(), QStringLiteral("Click Add to add a new Patient"));

    // Closing the chip shows every kind that matches the search.
    QTest::mouseClick(home->activeFilterChip()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(home->typeFilter());
    EXPECT_EQ(shownNames(home), QStringList{"Bob"});
    EXPECT_FALSE(home->activeFilterChip()->isVisible());
    EXPECT_EQ(home->searchBar()->hint(), QStringLiteral("Search All"));
    EXPECT_EQ(restCalls("list-patient/"), 1);
}

TEST_F(HomePage, EventsAreDrawnAsEventsUnderTheirFilter)
{
    seedMixedKinds();
    DesktopHome *home = showHome();
    // The filter is set directly rather than through the dialog; only Bob has useCase
    // personalPhotos, so one card remains.
    home->setTypeFilter(UseCaseType::personalPhotos);
    EXPECT_EQ(home->activeFilterChip()->text(), QStringLiteral("Showing: Events"));
    const QList<DesktopPatientsListCard *> cards = home->grid()->visibleCards();
    ASSERT_EQ(cards.size(), 1);
    const RecordCardModel &event = cards.first()->model();
    EXPECT_EQ(event.title, QStringLiteral("Bob"));
    EXPECT_EQ(event.badge, QStringLiteral("Event"));
    EXPECT_EQ(event.accent, QColor(0x0F, 0x76, 0x6E));
    EXPECT_EQ(event.subtitle, QStringLiteral("Organize your photos by events"));
}

TEST_F(HomePage, SearchRowAndHeaderFollowTheWidth)
{
    // A width of 1020 leaves exactly 980 inside 40 px of side padding, the narrowest width that
    // keeps search and Add in one row; 1019 leaves 979 and wraps them.
    DesktopHome *home = showHome(1020); // 980 inside the padding
    EXPECT_TRUE(home->isSearchOneRow());
    EXPECT_FALSE(home->addButton()->isFullWidth());
    EXPECT_EQ(home->userText()->style().size, 24.0);
    window.window.resize(1019, 820);
    QCoreApplication::processEvents();
    EXPECT_FALSE(home->isSearchOneRow());
    EXPECT_TRUE(home->addButton()->isFullWidth());
    // At 899 the layout also shrinks the side padding to 16 and the greeting's text size from 24
    // to 20.
    window.window.resize(899, 820);
    QCoreApplication::processEvents();
    EXPECT_EQ(home->sidePadding(), 16);
    EXPECT_EQ(home->userText()->style().size, 20.0);
}

TEST_F(HomePage, AFailedLoadSaysSoInsteadOfNoItems)
{
    addRecord({{"name_of_patient", "Anna"}});
    FakeFault fault;
    fault.pathPattern = ".*/list-patient/";
    fault.status = 500;
    fault.body = R"({"meta":{"code":500,"success":false,"message":"boom"}})";
    fault.nth = 1;
    rest.addFault(fault);
    DesktopHome *home = showHome();
    // The page shows the failed state, not the empty one, so a server error does not read as an
    // empty list.
    EXPECT_EQ(home->content(), DesktopHome::Content::failed);
    EXPECT_TRUE(home->filteredPatientsData().isEmpty());
    // A sentence for the doctor; the request and its status go to the log only.
    EXPECT_EQ(home->failureState()->subtitleText()->text(),
              QStringLiteral("The server answered with an error. Please try again later."));
    // failureText holds the same sentence the page shows.
    EXPECT_EQ(home->failureText(), home->failureState()->subtitleText()->text());

    // Without an answer at all. Every attempt is cut: the network stack may
    // send a request again on its own when the connection drops.
    FakeFault cut;
    cut.pathPattern = ".*/list-patient/";
    cut.cutAfterBytes = 0;
    rest.addFault(cut);
    // The reload is run to completion before the checks below, which read the state without
    // waiting.
    runTask(home->patientsList());
    EXPECT_EQ(home->content(), DesktopHome::Content::failed);
    EXPECT_EQ(home->failureState()->subtitleText()->text(),
              QStringLiteral("The server could not be reached. Check the connection and try again."));

    // The next reload tries again.
    rest.clearFaults();
    runTask(home->patientsList());
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);
    EXPECT_EQ(shownNames(home), QStringList{"Anna"});
}

TEST_F(HomePage, UnauthorisedEndsTheSession)
{
    // The static navigator key points at this local navigator only for the test. It is cleared at
    // the end, after the unauthorised handling has finished, so it is not left pointing at a
    // destroyed object.
    RecordingSessionNavigator session;
    AuthSession::navigatorKey = &session;
    FakeFault fault;
    fault.pathPattern = ".*/list-patient/";
    fault.status = 401;
    rest.addFault(fault);
    DesktopHome *home = showHome();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.calls == 1; }, 5000));
    // As the session ends, the doctor's id is removed from the preferences.
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_EQ(home->content(), DesktopHome::Content::failed);
    EXPECT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));
    AuthSession::navigatorKey = nullptr;
}

TEST_F(HomePage, ASearchDuringTheLoadShowsAllRecordsWhenItEnds)
{
    addRecord({{"name_of_patient", "Anna"}});
    addRecord({{"name_of_patient", "Bob"}});
    FakeFault hold;
    hold.pathPattern = ".*/list-patient/";
    hold.hold = true;
    // The hold keeps the list request open until releaseHeld, so the search below is typed while
    // the first load is still running.
    rest.addFault(hold);
    auto *home = new DesktopHome;
    QSignalSpy loaded(home, &DesktopHome::recordsLoaded);
    (void)window.navigator->push(new PageRoute(home));
    // Waiting for one held request makes sure the load has really started before any typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
    typeSearch(home, QStringLiteral("ann"));
    EXPECT_TRUE(home->isReloading());
    EXPECT_EQ(home->content(), DesktopHome::Content::empty);
    rest.releaseHeld();
    ASSERT_TRUE(loaded.wait(5000));
    // The finished load lists both records although "ann" is still in the search bar.
    EXPECT_EQ(shownNames(home), (QStringList{"Anna", "Bob"}));
    EXPECT_EQ(home->searchBar()->text(), QStringLiteral("ann"));
}

TEST_F(HomePage, OverlappingReloadsNeverDoubleARecord)
{
    addRecord({{"name_of_patient", "Anna"}});
    DesktopHome *home = showHome();
    (void)home->patientsList();
    (void)home->patientsList();
    // Both the page's reload flag and the server's in-flight count must settle, so the check runs
    // after every answer has been applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->isReloading() && rest.inFlight() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownNames(home), QStringList{"Anna"});
}

TEST_F(HomePage, CreateNewOpensTheKindsDialogAndReloadsWhenItCloses)
{
    DesktopHome *home = showHome();
    QTest::mouseClick(home->addButton(), Qt::LeftButton);
    auto *create = topDialog<CreateNewDialog>();
    ASSERT_NE(create, nullptr);
    // Four kinds are offered; the tile at index 1 is the event kind chosen below.
    ASSERT_EQ(create->tiles().size(), 4);
    EXPECT_EQ(create->tiles().at(1)->text(), QStringLiteral("Event"));

    // Cancel opens nothing and reloads nothing.
    QTest::mouseClick(create->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() == home; }, 2000));
    EXPECT_EQ(restCalls("list-patient/"), 1);

    QTest::mouseClick(home->addButton(), Qt::LeftButton);
    create = topDialog<CreateNewDialog>();
    ASSERT_NE(create, nullptr);
    // Choosing Event opens the event editor inside a record dialog frame; the wait polls until
    // that frame's content is the editor.
    QTest::mouseClick(create->tiles().at(1), Qt::LeftButton);
    DesktopAddPersonalPhotos *event = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *frame = topDialog<RecordDialogFrame>();
        return frame && (event = qobject_cast<DesktopAddPersonalPhotos *>(frame->content())) != nullptr;
    }, 2000));
    EXPECT_FALSE(event->isEditing());
    QTest::mouseClick(event->closeButton(), Qt::LeftButton);
    // Closing the editor returns to the page and causes the second list request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() == home && restCalls("list-patient/") == 2; }, 5000));
}

TEST_F(HomePage, TheDeleteDialogReloadsHoweverItCloses)
{
    const qint64 anna = addRecord({{"name_of_patient", "Anna"}});
    addRecord({{"name_of_patient", "Bob"}});
    DesktopHome *home = showHome();
    // Opens the delete dialog through a card menu's Remove action and waits for it to reach the
    // top; on time-out a failure is recorded and nullptr comes back.
    auto openDelete = [&](int card) -> DeletePatients * {
        home->grid()->visibleCards().at(card)->menu()->action(CardMenu::remove)->trigger();
        DeletePatients *dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DeletePatients>()) != nullptr; }, 2000));
        return dialog;
    };

    // A click outside does not close it; Cancel does, and the list reloads.
    DeletePatients *dialog = openDelete(0);
    ASSERT_NE(dialog, nullptr);
    window.click(QPoint(5, 5));
    // Events are processed first, so any close caused by the click would already have happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog<DeletePatients>(), dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return restCalls("list-patient/") == 2 && !home->isReloading(); }, 5000));
    // Cancel shows no toast, and both records remain after the reload.
    EXPECT_TRUE(toastMessages(window).isEmpty());
    EXPECT_EQ(shownNames(home), (QStringList{"Anna", "Bob"}));

    dialog = openDelete(0);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return restCalls("list-patient/") == 3 && !home->isReloading(); }, 5000));
    // The fake server no longer holds Anna's record, and the reloaded list reflects that.
    EXPECT_TRUE(rest.record(anna).is_null());
    EXPECT_EQ(shownNames(home), QStringList{"Bob"});
    EXPECT_TRUE(toastMessages(window).contains(QStringLiteral("Patient deleted Successfully")));
}

// Cancel closes the dialog while the deletion goes on; the list reloads
// when the deletion has ended, so the deleted record is not listed.
TEST_F(HomePage, CancelDuringADeletionReloadsWhenItHasEnded)
{
    const qint64 anna = addRecord({{"name_of_patient", "Anna"}});
    addRecord({{"name_of_patient", "Bob"}});
    DesktopHome *home = showHome();
    FakeFault hold;
    hold.pathPattern = ".*/delete-patient/";
    hold.hold = true;
    // The held pattern matches only the delete request, so the list itself can still be loaded.
    rest.addFault(hold);

    home->grid()->visibleCards().at(0)->menu()->action(CardMenu::remove)->trigger();
    DeletePatients *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DeletePatients>()) != nullptr; }, 2000));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // Waiting for the held request proves the deletion is under way when Cancel is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialog<DeletePatients>() == nullptr; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(home->isReloading()) << "not before the deletion has ended";
    EXPECT_EQ(restCalls("list-patient/"), 1);

    rest.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls("list-patient/") == 2 && !home->isReloading(); }, 5000));
    EXPECT_TRUE(rest.record(anna).is_null());
    EXPECT_EQ(shownNames(home), QStringList{"Bob"});
    // A deletion that ends after its dialog was cancelled shows no toast.
    EXPECT_TRUE(toastMessages(window).isEmpty());
}

TEST_F(HomePage, AThousandRecordsUseASmallPoolOfCards)
{
    // Names run from Patient 10000 to Patient 10999 and all have the same length, so sorted order
    // is numeric order.
    for (int i = 0; i < 1000; ++i)
        addRecord({{"name_of_patient", "Patient " + std::to_string(10000 + i)}});
    DesktopHome *home = showHome(1600);
    EXPECT_EQ(home->grid()->config(), (GridConfig{3, 244}));
    EXPECT_EQ(home->filteredPatientsData().size(), 1000);
    // The grid reuses a pool of fewer than 40 cards rather than one per record, both here and
    // after scrolling to the end.
    EXPECT_LT(home->grid()->pooledCards(), 40);
    // Scrolling to the maximum must bring the last record, 10999, onto a visible card.
    home->grid()->verticalScrollBar()->setValue(home->grid()->verticalScrollBar()->maximum());
    const QList<DesktopPatientsListCard *> cards = home->grid()->visibleCards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards.last()->model().title, QStringLiteral("Patient 10999"));
    EXPECT_LT(home->grid()->pooledCards(), 40);

    // Only Patient 10990 to Patient 10999 hold "1099", so ten records remain and 10990 comes
    // first.
    typeSearch(home, QStringLiteral("1099"));
    EXPECT_EQ(home->filteredPatientsData().size(), 10);
    EXPECT_EQ(home->grid()->visibleCards().first()->model().title, QStringLiteral("Patient 10990"));
}

} // namespace
