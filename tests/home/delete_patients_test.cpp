/*
 * Tests the DeletePatients dialog on a HomeTest fixture with device or cloud storage and a fake
 * REST server. Each test opens the dialog in a DialogRoute whose scrim taps are ignored, keeps the
 * push's Awaited in outcome, and clicks its buttons. A successful delete removes the record's
 * storage folder, then asks the server to delete the record, and closes with true. Refusals,
 * storage or server failures, and a cancel during the request must leave the other folder intact,
 * and where checked the record too. In the refusal and failure cases the dialog also stays open
 * with a message.
 */
#include "home/home_fixture.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "widgets/loading_widget.h"
#include "widgets/records/delete_patients.h"
#include "widgets/toast.h"

#include <QAbstractButton>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <optional>
#include <ostream>

namespace {

class DeleteDialog : public HomeTest {
protected:
    // A record "Anna" on the server and its folder with a document on the
    // device backend.
    void SetUp() override
    {
        drive->setBackend(StorageBackend::device);
        // The device root for this doctor is prepared before any file is put under it.
        runTask(drive->initDeviceRoot(doctorId));
        record = addRecord({{"name_of_patient", "Anna"}});
        folder = QString::number(doctorId) + QStringLiteral("/Anna");
        put(StorageBackend::device, folder + QStringLiteral("/scan.pdf"), "%PDF");
        // A second patient folder under the same doctor, checked after deletions to show that only
        // one folder is touched.
        put(StorageBackend::device, QString::number(doctorId) + QStringLiteral("/Bob/keep.pdf"), "%PDF");
    }

    // Pushes the dialog and keeps the push's wait in outcome; processing events lets the route
    // show before the test clicks.
    DeletePatients *open(const QString &folderId, const QString &patientId)
    {
        auto *dialog = new DeletePatients(folderId, patientId, QStringLiteral("Anna"));
        outcome.emplace(window.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored)));
        QCoreApplication::processEvents();
        return dialog;
    }

    // name is relative to the doctor's folder; for example, "Bob/keep.pdf" checks
    // <doctorId>/Bob/keep.pdf on the device backend.
    bool documentsOf(const QString &name) const
    {
        return QFile::exists(localPath(QString::number(doctorId) + QLatin1Char('/') + name));
    }

    qint64 record = 0;
    QString folder;
    // Optional because an Awaited exists only once open() has pushed the dialog.
    std::optional<Awaited> outcome;
};

TEST_F(DeleteDialog, CancelDeletesNothing)
{
    DeletePatients *dialog = open(folder, QString::number(record));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done(); }, 2000));
    // Cancel closes with an invalid result, unlike the true of a completed delete.
    EXPECT_FALSE(outcome->result().isValid());
    EXPECT_TRUE(documentsOf(QStringLiteral("Anna/scan.pdf")));
    EXPECT_EQ(restCalls("delete-patient/"), 0);
}

TEST_F(DeleteDialog, DeletesTheFolderThenTheRecordAndClosesWithTrue)
{
    LogCapture log;
    DeletePatients *dialog = open(folder, QString::number(record));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // The busy state starts inside the click, before any event runs.
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_TRUE(dialog->loadingWidget()->isVisible());
    // A second press while it runs is ignored.
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, 5000));
    EXPECT_TRUE(dialog->failureMessage().isEmpty());
    EXPECT_FALSE(outcome->done()); // closes after its short wait
    // So is one during that wait: the record is gone already.
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // The press during the wait does not start the busy state again.
    EXPECT_FALSE(dialog->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done(); }, 5000));
    EXPECT_EQ(outcome->result(), QVariant(true));
    EXPECT_FALSE(documentsOf(QStringLiteral("Anna")));
    EXPECT_TRUE(documentsOf(QStringLiteral("Bob/keep.pdf")));
    EXPECT_TRUE(rest.record(record).is_null());
    ASSERT_EQ(restCalls("delete-patient/"), 1);
    // Every DELETE request carries the record id as patient_id in a JSON body, such as
    // {"patient_id":12}.
    for (const RecordedRequest &request : rest.requests()) {
        if (request.method == "DELETE") {
            EXPECT_EQ(request.body, R"({"patient_id":)" + std::to_string(record) + "}");
        }
    }
    EXPECT_EQ(log.linesContaining(QStringLiteral("DELETED")).size(), 1);
    EXPECT_TRUE(window.overlay->findChildren<Toast *>().isEmpty()) << "no error beside the success";
}

TEST_F(DeleteDialog, TheFolderIsTheOneTheStoredIdNames)
{
    // Another client stored the record as " Anna " and keeps its documents
    // there; "Anna" is not its folder.
    put(StorageBackend::device, QString::number(doctorId) + QStringLiteral("/ Anna /scan.pdf"), "%PDF");
    // The stored folder id has spaces around the name, so the dialog must delete exactly that path
    // and not a trimmed one.
    DeletePatients *dialog = open(QString::number(doctorId) + QStringLiteral("/ Anna "), QString::number(record));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done(); }, 5000));
    EXPECT_FALSE(documentsOf(QStringLiteral(" Anna ")));
    EXPECT_TRUE(documentsOf(QStringLiteral("Anna/scan.pdf")));
}

struct RefusalCase {
    const char *name;
    QString folder; // "<id>" stands for the doctor's id
    QString patientId;
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class DeleteRefusal : public DeleteDialog, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DeleteRefusal, TouchesNothingAndSaysWhy)
{
    QString folderId = GetParam().folder;
    folderId.replace(QStringLiteral("<id>"), QString::number(doctorId));
    // A null patientId stands for the real record's id. An empty string is a separate case (no_id)
    // and is passed on as it is.
    const QString patientId = GetParam().patientId.isNull() ? QString::number(record) : GetParam().patientId;
    DeletePatients *dialog = open(folderId, patientId);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->failureMessage().isEmpty(); }, 5000));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_FALSE(outcome->done());
    // Each refusal comes before any deletion: both folders stay and the server gets no delete
    // request.
    EXPECT_TRUE(documentsOf(QStringLiteral("Anna/scan.pdf")));
    EXPECT_TRUE(documentsOf(QStringLiteral("Bob/keep.pdf")));
    EXPECT_EQ(restCalls("delete-patient/"), 0);
    // The dialog stays usable after a refusal, and Cancel still closes it.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->done(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    DeleteDialog, DeleteRefusal,
    ::testing::Values(RefusalCase{"empty_path", QString(), QString()},
                      RefusalCase{"doctor_root_alone", QStringLiteral("<id>"), QString()},
                      RefusalCase{"doctor_root_with_slash", QStringLiteral("<id>/"), QString()},
                      RefusalCase{"escapes_the_tree", QStringLiteral("<id>/.."), QString()},
                      RefusalCase{"another_doctor", QStringLiteral("999999/Anna"), QString()},
                      RefusalCase{"no_id", QStringLiteral("<id>/Anna"), QStringLiteral("")},
                      RefusalCase{"id_not_a_number", QStringLiteral("<id>/Anna"), QStringLiteral("7a")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeleteDialog, AFailingStorageDeletionNeverAsksTheServer)
{
    // On the cloud backend the storage fake answers 500, so the folder deletion fails and the
    // record delete is never sent.
    drive->setBackend(StorageBackend::cloud);
    FakeFault fault;
    fault.status = 500;
    storage.addFault(fault);
    DeletePatients *dialog = open(folder, QString::number(record));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->failureMessage().isEmpty(); }, 5000));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_FALSE(dialog->loadingWidget()->isVisible());
    EXPECT_FALSE(outcome->done());
    EXPECT_EQ(restCalls("delete-patient/"), 0);
    EXPECT_FALSE(rest.record(record).is_null());
}

TEST_F(DeleteDialog, AServerFailureEndsTheBusyStateWithAMessage)
{
    FakeFault fault;
    // Only the record delete is faulted; the storage side is left working.
    fault.pathPattern = ".*/delete-patient/";
    fault.status = 500;
    rest.addFault(fault);
    DeletePatients *dialog = open(folder, QString::number(record));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->failureMessage().isEmpty(); }, 5000));
    EXPECT_FALSE(dialog->isLoading());
    // The message includes the HTTP status of the failed request.
    EXPECT_TRUE(dialog->failureMessage().contains(QStringLiteral("500"))) << dialog->failureMessage().toStdString();
    EXPECT_FALSE(outcome->done());
    EXPECT_FALSE(rest.record(record).is_null());
}

TEST_F(DeleteDialog, ARefusedDeletionShowsTheServersMessageAndStaysOpen)
{
    // An id the server does not know answers success false.
    DeletePatients *dialog = open(folder, QStringLiteral("987654"));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->failureMessage().isEmpty(); }, 5000));
    EXPECT_FALSE(dialog->isLoading());
    // The server's own message is shown unchanged.
    EXPECT_EQ(dialog->failureMessage(), QStringLiteral("Patient not found"));
    EXPECT_FALSE(outcome->done());
}

TEST_F(DeleteDialog, CancelDuringTheRequestLeavesOnlyTheDialog)
{
    // The held fault keeps the delete request pending until releaseHeld, so Cancel can be pressed
    // while the request is open.
    FakeFault hold;
    hold.pathPattern = ".*/delete-patient/";
    hold.hold = true;
    rest.addFault(hold);
    // A page beneath the dialog; it must still be the top screen after the late answer arrives.
    auto *page = new QWidget;
    (void)window.navigator->push(new PageRoute(page));
    const QPointer<DeletePatients> dialog = open(folder, QString::number(record));
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, 5000));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done(); }, 2000));
    rest.releaseHeld();
    // The answer arrives after the dialog has gone; nothing else closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog && rest.inFlight() == 0 && rest.record(record).is_null(); }, 5000));
    QCoreApplication::processEvents();
    // A depth of 1 means only the dialog has gone; the late answer did not pop the page as well.
    EXPECT_EQ(window.navigator->depth(), 1);
    EXPECT_EQ(topScreen(), page);
}

} // namespace
