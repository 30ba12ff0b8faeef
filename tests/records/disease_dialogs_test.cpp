/*
 * Drives the add, edit and delete disease dialogs against the records fixture's fake REST server.
 * The fixture pushes a plain page, then show() wraps each dialog in a DialogRoute and sets a
 * shared flag when that route finishes, which waitClosed polls. Tests type and click through Qt's
 * test helpers, inject refusals, failures or held requests, and check the shown message, the busy
 * state, the number of calls and the JSON bodies sent.
 */
#include "records/records_fixture.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "view/manage_diseases/delete_diseases.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/loading_widget.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

class DiseaseDialogs : public RecordsWindowTest {
protected:
    // The dialogs need a page beneath them; processEvents lets the push take effect before a test
    // starts.
    DiseaseDialogs()
    {
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        QCoreApplication::processEvents();
    }

    template<class Dialog>
    Dialog *show(Dialog *dialog)
    {
        // A fresh flag for each dialog; the lambda holds its own copy of the pointer, so it stays
        // valid even after closed is replaced for a later dialog.
        closed = std::make_shared<bool>(false);
        auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
        // The route is the connection's context, so the connection ends when the route is
        // destroyed.
        QObject::connect(route, &Route::finished, route, [flag = closed] { *flag = true; });
        (void)window.navigator->push(route);
        QCoreApplication::processEvents();
        return dialog;
    }

    // True once the shown dialog's route has finished, or false after workTimeoutMs.
    bool waitClosed() { return QTest::qWaitFor([this] { return *closed; }, workTimeoutMs); }

    QWidget *page = nullptr;
    std::shared_ptr<bool> closed;
};

// Only an empty name is refused: one of blanks only is sent as typed.
TEST_F(DiseaseDialogs, TheMessageFollowsTheNameAndOnlyAnEmptyNameIsNotSent)
{
    auto *dialog = show(new DesktopAddDiseases);
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Add Diseases"));
    EXPECT_EQ(dialog->actionButton()->text(), QStringLiteral("Add"));
    EXPECT_EQ(dialog->nameField()->placeholderText(), QStringLiteral("Enter Diseases Name"));
    // Clicking with an empty field shows the message and sends nothing.
    dialog->actionButton()->click();
    EXPECT_EQ(dialog->shownMessage(), QStringLiteral("Please enter Disease Name"));
    QTest::keyClick(dialog->nameField(), Qt::Key_A);
    EXPECT_EQ(dialog->shownMessage(), QString());
    // Emptying the field again brings the message back, so the message tracks the text on every
    // change.
    QTest::keyClick(dialog->nameField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->shownMessage(), QStringLiteral("Please enter Disease Name"));

    // Sent, whatever the server makes of it.
    dialog->nameField()->setText(QStringLiteral("   "));
    dialog->actionButton()->click();
    EXPECT_EQ(dialog->shownMessage(), QString());
    // Waits for exactly one call and for the dialog to leave its busy state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restCalls("add-disease/") == 1 && !dialog->isBusy(); }, workTimeoutMs));
    ASSERT_EQ(bodies("add-disease/").size(), 1u);
    // The title keeps its blanks; nothing is trimmed before sending.
    EXPECT_EQ(bodies("add-disease/").at(0), (Json{{"doctor_id", doctorId}, {"title", "   "}}));
}

TEST_F(DiseaseDialogs, ANameIsSentAsTypedOnceAndTheDialogClosesAfterItsPause)
{
    auto *dialog = show(new DesktopAddDiseases);
    dialog->nameField()->setText(QStringLiteral("  Flu "));
    // The fake server holds the request until it is released, which keeps the dialog busy.
    holdAll("add-disease/");
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
    // A second press while busy must not send again; the body count below stays 1.
    dialog->actionButton()->click();
    EXPECT_TRUE(dialog->isBusy());
    // Faults are cleared first so nothing sent after the release is held too.
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitClosed());

    ASSERT_EQ(bodies("add-disease/").size(), 1u);
    EXPECT_EQ(bodies("add-disease/").at(0), (Json{{"doctor_id", doctorId}, {"title", "  Flu "}}));
}

TEST_F(DiseaseDialogs, ARefusalBlocksPressesUntilTheNameChanges)
{
    auto *dialog = show(new DesktopAddDiseases);
    dialog->nameField()->setText(QStringLiteral("Flu"));
    // The server answers with this refusal message instead of accepting.
    refuseNext("add-disease/", "Disease already exists");
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 5000));
    EXPECT_EQ(dialog->shownMessage(), QStringLiteral("Disease already exists"));
    // The same name is not sent again after a refusal: the call count stays 1.
    dialog->actionButton()->click();
    EXPECT_EQ(restCalls("add-disease/"), 1);

    // Changing the name clears the refusal and lets the next press send.
    dialog->nameField()->setText(QStringLiteral("Flu B"));
    EXPECT_EQ(dialog->shownMessage(), QString());
    dialog->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("add-disease/"), 2);
}

// A request that fails outright says so and may be sent again at once.
TEST_F(DiseaseDialogs, AFailureIsReportedAndCanBeRetried)
{
    auto *dialog = show(new DesktopAddDiseases);
    dialog->nameField()->setText(QStringLiteral("Flu"));
    failNext("add-disease/", 500);
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 5000));
    EXPECT_EQ(dialog->shownMessage(), QStringLiteral("The server answered with an error. Please try again later."));
    EXPECT_FALSE(dialog->loadingWidget()->isVisible());
    // Unlike a refusal, a failure does not block the same name; the retry succeeds and closes the
    // dialog.
    dialog->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("add-disease/"), 2);
}

TEST_F(DiseaseDialogs, AnEditSendsTheIdAndTheTitle)
{
    // The disease is stored on the fake server first so that its id exists for the edit.
    Disease asthma;
    asthma.id = rest.addDisease(doctorId, "Asthma");
    asthma.title = QStringLiteral("Asthma");
    auto *dialog = show(new DesktopAddDiseases(asthma));
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Update Diseases"));
    EXPECT_EQ(dialog->actionButton()->text(), QStringLiteral("Update"));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Asthma"));
    dialog->actionButton()->click();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(bodies("edit-disease/").at(0), (Json{{"disease_id", *asthma.id}, {"title", "Asthma"}}));
}

// Cancel during the pause after the acceptance closes at once; the pause's
// own close then does nothing.
TEST_F(DiseaseDialogs, CancelDuringThePauseClosesOnce)
{
    auto *dialog = show(new DesktopAddDiseases);
    // Turns null once the dialog is deleted, which the check below waits for.
    const QPointer<DesktopAddDiseases> guard(dialog);
    dialog->nameField()->setText(QStringLiteral("Flu"));
    dialog->actionButton()->click();
    // Once the disease is stored and no request is in flight, the acceptance has arrived and the
    // pause has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.records(doctorId).empty() && !rest.diseases(doctorId).empty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.inFlight() == 0; }, 5000));
    dialog->cancelButton()->click();
    // Cancel closes at once, within the same call.
    EXPECT_TRUE(*closed);
    QTRY_VERIFY(guard.isNull());
    // Only the page remains: the pause's later close did not pop a second route.
    EXPECT_EQ(window.navigator->depth(), 1);
}

TEST_F(DiseaseDialogs, ARefusedDeleteStaysOpenWithTheErrorToast)
{
    const qint64 id = rest.addDisease(doctorId, "Asthma");
    auto *dialog = show(new DeleteDiseases(id, QStringLiteral("Asthma")));
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Are you sure ?"));
    EXPECT_EQ(dialog->questionText()->text(), QStringLiteral("Delete Asthma"));
    // A refusal without a message gives the toast "Error: Error" and keeps the dialog open.
    refuseNext("delete-disease/");
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 5000));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Error: Error")});
    EXPECT_FALSE(*closed);

    // Second round: held, pressed twice, then released; only one more call goes out, for two in
    // all, and the disease is gone.
    holdAll("delete-disease/");
    dialog->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
    dialog->actionButton()->click();
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("delete-disease/"), 2);
    EXPECT_TRUE(rest.diseases(doctorId).empty());
}

} // namespace
