/*
 * Carries out each record kind's save as a coroutine that returns a RecordSaveResult instead of
 * throwing. A create checks that no other record owns the name's folder, creates the folder and
 * sends the add request; patients then get their folder data written. A patient edit sends the
 * edit request and writes the folder data. Editing a folder record or spreadsheet first moves the
 * folder when the name's path changed, runs an optional after-move step, and moves the folder back
 * if the server refuses or a step throws. Problems after acceptance become warnings, never
 * failures.
 */
#include "widgets/records/record_saves.h"

#include "controller/drive_provider.h"
#include "controller/record_folder_owner.h"
#include "controller/sheet_rename.h"
#include "controller/signed_in_doctor.h"
#include "controller/storage_layout.h"
#include "model/record/record_folder_clash.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/api/network_repository.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "widgets/records/add_logging.h"
#include "widgets/scoped_service.h"

namespace RecordSaves {

namespace {

// Whether the server accepted; an answer without an outcome is a failure.
bool accepted(const Meta &meta)
{
    // A missing outcome throws, and each caller's catch turns that into a failed result.
    if (!meta.success)
        throw AppException(QStringLiteral("The server's answer does not say whether it saved the record"));
    return *meta.success;
}

// Why the folder cannot be this record's: another record has it. Empty when
// it is free.
QCoro::Task<QString> folderOwnerRefusal(qint64 doctorId, QString folderPath, std::optional<qint64> ownId)
{
    // ownId excludes the record being edited from the owner search; with nullopt, any existing
    // owner refuses the folder.
    const std::optional<ListPatientsResponseDatum> owner = co_await RecordFolderOwner::find(
        scopedService<DriveProvider>(), scopedService<NetworkRepository>(), doctorId, folderPath, ownId);
    co_return owner ? RecordFolderClash::refusal(*owner, folderPath) : QString();
}

// Writes the folder's data of a record the server has accepted; what
// failed becomes the save's warning.
QCoro::Task<QString> writeFolderData(QString disease, QString folderPath, QString patientName)
{
    // Catching here means a folder-data problem cannot turn an accepted save into a failed one,
    // which a caller could send again.
    try {
        co_await scopedService<DriveProvider>().updatePatients(disease, folderPath, patientName);
    } catch (...) {
        co_return QStringLiteral("The record was saved, but its folder data could not be written: %1")
            .arg(failureText(std::current_exception()));
    }
    co_return QString();
}

// The warnings of the steps of one save, in order.
QString joined(const QString &first, const QString &second)
{
    // Example: "A" and "" give "A"; "A" and "B" give "A", a newline, then "B".
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char('\n') + second;
}

// The bodies are never logged: they hold patient data and picture addresses
// with their access tokens. The log names the request and the server's
// outcome.
void logAdd(const AddPatientsRequest &request)
{
    qCDebug(lcAdd).noquote() << "Add Patients Request: " + request.useCase;
}

void logEdit(const EditPatientsRequest &request)
{
    qCDebug(lcAdd).noquote() << "Edit Patients Request: record" << request.patient_id.value_or(0);
}

void logAnswer(const char *what, const Meta &meta)
{
    // Only the answer's meta is logged, as JSON.
    qCDebug(lcAdd).noquote() << what + QString::fromStdString(meta.toJson().dump());
}

// What follows a move of a record's folder from the first path to the
// second; gives a warning, empty when all went well.
using AfterMove = std::function<QCoro::Task<QString>(QString from, QString to)>;

QCoro::Task<QString> afterMoving(const AfterMove &afterMove, QString from, QString to)
{
    // An empty function means there is no after-move step.
    if (!afterMove)
        co_return QString();
    QCoro::Task<QString> steps = afterMove(std::move(from), std::move(to));
    co_return co_await std::move(steps);
}

// Moves a renamed record's folder back to where the record still points;
// what that means when it fails or leaves something behind.
QCoro::Task<QString> moveBack(QString movedTo, QString original, AfterMove afterMove)
{
    QString warning;
    try {
        // The arguments are the target first, then the source, as at the forward move, so the
        // folder goes from movedTo back to original.
        const FolderMoveOutcome back = co_await scopedService<DriveProvider>().renamePatientFolder(true, original, movedTo);
        warning = back.warning;
    } catch (...) {
        // A failed move back is not thrown again; it becomes the message the result carries.
        const QString reason = failureText(std::current_exception());
        qCDebug(lcAdd).noquote() << "Moving the folder back failed:" << reason;
        co_return QStringLiteral("The record keeps its old name, but its documents are now in %1 and could not be "
                                 "moved back to %2: %3")
            .arg(movedTo, original, reason);
    }
    // The after-move step runs in the reverse direction, from movedTo to original.
    const QString after = co_await afterMoving(afterMove, movedTo, original);
    co_return joined(warning, after);
}

// Points a moved spreadsheet's picture cells at the moved pictures.
QCoro::Task<QString> rewritePictureAddresses(QString from, QString to)
{
    try {
        // Any failure of the rewrite is turned into a warning, so the rename's outcome stands.
        co_await rewriteSheetAfterRename(scopedService<DriveProvider>(), scopedService<FirebaseStorageClient>(), from, to);
    } catch (...) {
        const QString reason = failureText(std::current_exception());
        qCDebug(lcAdd).noquote() << "Rewriting the picture addresses failed:" << reason;
        co_return QStringLiteral("The pictures in the spreadsheet in %1 may not show: their addresses could not be "
                                 "updated: %2")
            .arg(to, reason);
    }
    co_return QString();
}

// Folder, add request: events, research entries and spreadsheets.
QCoro::Task<RecordSaveResult> createWithFolder(RecordName name, std::function<AddPatientsRequest(qint64)> requestFor)
{
    try {
        const qint64 doctorId = signedInDoctorId();
        const QString folderPath = name.folderPath(doctorId);
        const QString taken = co_await folderOwnerRefusal(doctorId, folderPath, std::nullopt);
        // A taken name returns before anything is created or sent.
        if (!taken.isEmpty())
            co_return RecordSaveResult::nameTaken(taken);
        // The folder is created before the add request is sent.
        co_await scopedService<DriveProvider>().createPatients(QString::number(doctorId), name.text());

        const AddPatientsRequest request = requestFor(doctorId);
        logAdd(request);
        const AddPatientsResponse response = co_await scopedService<NetworkRepository>().addPatientsAPI(request);
        logAnswer("Add Patients Response: ", response.meta);
        // Only a create needs no undo step here; a refusal simply reports refused.
        co_return accepted(response.meta) ? RecordSaveResult::accepted() : RecordSaveResult::refused();
    } catch (...) {
        co_return RecordSaveResult::failed(std::current_exception());
    }
}

// The folder moved when the name changed (then `afterMove`), edit request,
// then the folder's data; a refused or failed edit moves the folder back.
QCoro::Task<RecordSaveResult> editMovingFolder(ListPatientsResponseDatum record, RecordName name,
                                               std::function<EditPatientsRequest(qint64)> requestFor,
                                               AfterMove afterMove)
{
    // These are declared outside the try block so the move back after the catch can use them.
    QString newFolder;
    QString oldFolder;
    bool moved = false;
    QString moveWarning;
    std::exception_ptr failure;
    try {
        // A record without a folder fails before anything is moved.
        if (!record.folder_id)
            throw AppException(QStringLiteral("This record has no folder"));
        const qint64 doctorId = signedInDoctorId();
        newFolder = name.folderPath(doctorId);
        oldFolder = *record.folder_id;
        // The stored id is normalised before comparing; equal paths mean the name did not change,
        // so no move is made.
        if (StorageLayout::recordFolderPathOf(oldFolder) == newFolder) {
            // Not renamed: the record keeps its folder id as stored, which
            // another client may have written untrimmed ("42/Vitals ").
            newFolder = oldFolder;
        } else {
            const QString taken = co_await folderOwnerRefusal(doctorId, newFolder, record.id);
            if (!taken.isEmpty())
                co_return RecordSaveResult::nameTaken(taken);
            const FolderMoveOutcome move =
                co_await scopedService<DriveProvider>().renamePatientFolder(true, newFolder, oldFolder);
            // Set right after the rename succeeds, so any later throw or refusal moves the folder
            // back.
            moved = true;
            const QString after = co_await afterMoving(afterMove, oldFolder, newFolder);
            // The move's warnings are kept only for an accepted result; a refusal or failure
            // reports the move back instead.
            moveWarning = joined(move.warning, after);
        }

        EditPatientsRequest request = requestFor(doctorId);
        // The folder id is set after the form builds the request, so the server gets the folder
        // where the documents now are.
        request.folder_id = newFolder;
        logEdit(request);
        const EditPatientsResponse response = co_await scopedService<NetworkRepository>().editPatientsAPI(request);
        logAnswer("Edit Patients Response: ", response.meta);
        if (accepted(response.meta)) {
            // Folder records send an empty disease with their folder data.
            const QString dataWarning = co_await writeFolderData(QString(), newFolder, name.text());
            co_return RecordSaveResult::accepted(joined(moveWarning, dataWarning));
        }
    } catch (...) {
        failure = std::current_exception();
        qCDebug(lcAdd).noquote() << "Saving the record failed:" << failureText(failure);
    }
    // Refused or failed: the server still has the old folder id, so a folder
    // moved for the rename goes back where the record points.
    QString movedBack;
    if (moved)
        movedBack = co_await moveBack(newFolder, oldFolder, afterMove);
    // A caught exception makes the result failed; otherwise the server refused.
    if (failure)
        co_return RecordSaveResult::failed(failure, movedBack);
    co_return RecordSaveResult::refused(movedBack);
}

} // namespace

// Saves a new patient the same way as createWithFolder, and after acceptance also writes the
// folder data with the disease title.
QCoro::Task<RecordSaveResult> createPatient(PatientForm form)
{
    try {
        const qint64 doctorId = signedInDoctorId();
        const QString folderPath = form.name.folderPath(doctorId);
        const QString taken = co_await folderOwnerRefusal(doctorId, folderPath, std::nullopt);
        if (!taken.isEmpty())
            co_return RecordSaveResult::nameTaken(taken);
        co_await scopedService<DriveProvider>().createPatients(QString::number(doctorId), form.name.text());

        const AddPatientsRequest request = form.addRequest(doctorId);
        logAdd(request);
        const AddPatientsResponse response = co_await scopedService<NetworkRepository>().addPatientsAPI(request);
        logAnswer("Add Patients Response: ", response.meta);
        if (!accepted(response.meta))
            co_return RecordSaveResult::refused();

        const std::optional<QString> uniqueId = response.data ? response.data->unique_id_of_patient : std::nullopt;
        // Example: name Ann with unique id 17 gives "Ann-17"; without an id the name ends in a
        // bare "-".
        const QString patientName = form.name.text() + QLatin1Char('-') + uniqueId.value_or(QString());
        const QString warning = co_await writeFolderData(form.diseaseTitle(), folderPath, patientName);
        co_return RecordSaveResult::accepted(warning);
    } catch (...) {
        qCDebug(lcAdd).noquote() << "addPatientsMethod error:" << failureText(std::current_exception());
        co_return RecordSaveResult::failed(std::current_exception());
    }
}

// Never moves the folder: the folder data goes to the record's stored folder even when the name
// changed.
QCoro::Task<RecordSaveResult> editPatient(ListPatientsResponseDatum record, PatientForm form)
{
    try {
        if (!record.folder_id)
            throw AppException(QStringLiteral("This record has no folder"));
        const EditPatientsRequest request = form.editRequest(record);
        logEdit(request);
        const EditPatientsResponse response = co_await scopedService<NetworkRepository>().editPatientsAPI(request);
        logAnswer("Edit Patients Response: ", response.meta);
        if (!accepted(response.meta))
            co_return RecordSaveResult::refused();
        const QString warning = co_await writeFolderData(form.diseaseTitle(), *record.folder_id, form.name.text());
        co_return RecordSaveResult::accepted(warning);
    } catch (...) {
        qCDebug(lcAdd).noquote() << "editPatientsMethod error:" << failureText(std::current_exception());
        co_return RecordSaveResult::failed(std::current_exception());
    }
}

QCoro::Task<RecordSaveResult> createFolderRecord(FolderRecordForm form)
{
    const RecordName name = form.name;
    // The request builder captures its own copy of the form, so it works even after this
    // coroutine's locals are gone.
    const std::function<AddPatientsRequest(qint64)> requestFor = [form](qint64 doctorId) { return form.addRequest(doctorId); };
    QCoro::Task<RecordSaveResult> steps = createWithFolder(name, requestFor);
    co_return co_await std::move(steps);
}

QCoro::Task<RecordSaveResult> editFolderRecord(ListPatientsResponseDatum record, FolderRecordForm form)
{
    const RecordName name = form.name;
    const std::function<EditPatientsRequest(qint64)> requestFor = [form, record](qint64 doctorId) {
        return form.editRequest(record, doctorId);
    };
    // An empty AfterMove means no step after either move.
    QCoro::Task<RecordSaveResult> steps = editMovingFolder(record, name, requestFor, AfterMove());
    co_return co_await std::move(steps);
}

QCoro::Task<RecordSaveResult> createSpreadsheet(SpreadsheetForm form)
{
    const RecordName name = form.name;
    const std::function<AddPatientsRequest(qint64)> requestFor = [form](qint64 doctorId) { return form.addRequest(doctorId); };
    QCoro::Task<RecordSaveResult> steps = createWithFolder(name, requestFor);
    co_return co_await std::move(steps);
}

QCoro::Task<RecordSaveResult> editSpreadsheet(ListPatientsResponseDatum record, SpreadsheetForm form)
{
    const RecordName name = form.name;
    const std::function<EditPatientsRequest(qint64)> requestFor = [form, record](qint64 doctorId) {
        return form.editRequest(record, doctorId);
    };
    // Picture addresses are rewritten after the forward move, and also after any move back.
    const AfterMove afterMove = rewritePictureAddresses;
    QCoro::Task<RecordSaveResult> steps = editMovingFolder(record, name, requestFor, afterMove);
    co_return co_await std::move(steps);
}

} // namespace RecordSaves
