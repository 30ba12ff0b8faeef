/*
 * Deletes one record in two stages: its storage folder through DriveProvider, then the record on
 * the server. start() guards against a second run and launches the run coroutine. That coroutine
 * checks the id and folder path first, then awaits each deletion, and after each await checks that
 * the object is still alive. end() reports the outcome through ended and schedules the object's
 * own deletion. Any exception along the way becomes a failure text.
 */
#include "widgets/records/record_deletion.h"

#include "controller/drive_provider.h"
#include "controller/storage_layout.h"
#include "services/api/network_repository.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "widgets/records/add_logging.h"
#include "widgets/scoped_service.h"

#include <QPointer>

namespace {

// Gives nullopt when the text is not a whole 64-bit integer, for example "" or "12a".
std::optional<qint64> parsedId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

RecordDeletion::RecordDeletion() = default;

void RecordDeletion::start(QString folderId, QString patientId)
{
    // A second start is ignored, even after the first run has ended.
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    (void)run(std::move(folderId), std::move(patientId));
}

QCoro::Task<DeletePatientsResponse> RecordDeletion::deletePatients(DeletePatientsRequest request)
{
    NetworkRepository &repository = scopedService<NetworkRepository>();
    co_return co_await repository.deletePatientsAPI(request);
}

QCoro::Task<> RecordDeletion::run(QString folderId, QString patientId)
{
    // The object may be deleted while a step is awaited; after each await the null pointer stops
    // the run.
    const QPointer<RecordDeletion> self(this);
    try {
        // Checked before anything is deleted, so a bad id never costs the
        // record its documents and a bad path never reaches a recursive
        // delete.
        const std::optional<qint64> id = parsedId(patientId);
        if (!id)
            throw AppException(QStringLiteral("This record has no valid id and cannot be deleted."));
        DriveProvider &drive = scopedService<DriveProvider>();
        drive.pathGuard().checkTreeRoot(StorageLayout::recordFolderPathOf(folderId));

        // The folder goes first; if this throws, the server record is left as it was.
        co_await drive.deletePatients(folderId);
        if (!self)
            co_return;

        DeletePatientsRequest request;
        request.patient_id = *id;
        qCDebug(lcAdd).noquote() << "Delete Patients Request: record" << request.patient_id;
        const DeletePatientsResponse response = co_await deletePatients(request);
        if (!self)
            co_return;
        qCDebug(lcAdd).noquote() << "Delete Patients Response:" << QString::fromStdString(response.toJson().dump());

        // A response with no success flag counts as a failure.
        if (response.meta.success.value_or(false)) {
            qInfo().noquote() << "DELETED";
            end(true, QString());
            co_return;
        }
        end(false, response.meta.message.value_or(QStringLiteral("The record could not be deleted.")));
    } catch (...) {
        const QString text = failureText(std::current_exception());
        qCDebug(lcAdd).noquote() << "Deleting the record failed:" << text;
        if (self)
            end(false, text);
    }
}

void RecordDeletion::end(bool deleted, const QString &failure)
{
    // Cleared before the signal, so a listener that asks isRunning sees false. deleteLater frees
    // the object after the handlers have run.
    m_running = false;
    emit ended(deleted, failure);
    deleteLater();
}
