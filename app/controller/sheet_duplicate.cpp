/*
 * Checks a copy's title, builds the copy's CSV text from the source sheet, then creates the new
 * record in three writes: its storage folder, its server entry with the column list, and its
 * "data.csv". In duplicate, every check that can refuse the copy (title, read-back size, folder
 * already owned) runs before the first write, so those refusals leave nothing behind. A server
 * refusal after the folder was made leaves that folder. titleProblem gives the dialog an early
 * warning, and duplicate repeats the title check itself.
 */
#include "controller/sheet_duplicate.h"

#include "controller/drive_provider.h"
#include "controller/record_folder_owner.h"
#include "controller/sheet_document.h"
#include "controller/signed_in_doctor.h"
#include "controller/spreadsheet_storage.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "model/sheet/sheet_csv.h"
#include "model/use_case_type.h"
#include "services/api/network_repository.h"
#include "utils/app_exception.h"

namespace SheetDuplicate {

const QString titleMissing = QStringLiteral("Please enter a spreadsheet title");
const QString sameTitle = QStringLiteral("Please choose a different title");
const QString nameTaken = QStringLiteral("A record with this name already exists");
const QString refused = QStringLiteral("Could not duplicate spreadsheet");

namespace {

// A row with no cells, or with only whitespace cells, counts as blank.
bool isBlankRow(const QStringList &row)
{
    for (const QString &cell : row) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> titleProblem(const QString &typed, const QString &sourceTitle)
{
    const RecordName name(typed);
    // The order matters: a blank entry gets titleMissing, and a title equal to the trimmed source
    // title gets sameTitle before RecordName's own problem is looked at.
    if (name.isBlank())
        return titleMissing;
    if (name.text() == sourceTitle.trimmed())
        return sameTitle;
    if (!name.problem().isEmpty())
        return name.problem();
    return std::nullopt;
}

nlohmann::ordered_json _buildColumnPayload(const QList<ColumnConfig> &columns, int index)
{
    const ColumnConfig &column = columns.at(index);
    // The id is the column's position in the list, not a stored id, and every column type other
    // than image is sent as "text". Example: index 1 holding an image column " Photo" gives
    // {"id":1,"text":"Photo","type":"image"}.
    return {{"id", index},
            {"text", column.name.trimmed().toStdString()},
            {"type", column.type == ColumnType::image ? "image" : "text"}};
}

QList<QStringList> _collectRowsForDuplicate(const SheetContent &sheet, bool includeData)
{
    if (!includeData)
        return {};
    QList<QStringList> rows = sheet.rows;
    // Only trailing blank rows are dropped; blank rows between filled ones stay. Example: rows
    // [a], [" "], [b], ["", ""] keep the first three.
    while (!rows.isEmpty() && isBlankRow(rows.last()))
        rows.removeLast();
    return rows;
}

QString _buildDuplicateCsv(const SheetContent &sheet, bool includeData)
{
    return SheetCsv::_generateCSV({sheet.columns, _collectRowsForDuplicate(sheet, includeData)});
}

AddPatientsRequest addRequest(const RecordName &title, qint64 doctorId, const QList<ColumnConfig> &columns,
                              const QDate &today, const QString &avatarService)
{
    AddPatientsRequest request;
    request.doctor_id = doctorId;
    request.name_of_patient = title.text();
    request.date_of_registration = RecordDates::registrationText(today);
    request.useCase = useCaseName(UseCaseType::excel);
    request.avatar_url = RecordAvatar::defaultUrl(avatarService, title.text());
    request.folder_id = title.folderPath(doctorId);
    nlohmann::ordered_json columnList = nlohmann::ordered_json::array();
    for (int index = 0; index < columns.size(); ++index)
        columnList.push_back(_buildColumnPayload(columns, index));
    request.category_data = std::move(columnList);
    return request;
}

QCoro::Task<> duplicate(DriveProvider &drive, NetworkRepository &network, SheetContent sheet,
                        DuplicateSpreadsheetConfig config)
{
    const RecordName title(config.title);
    // A blank title gets the same message titleProblem gives; any other invalid title reports
    // RecordName's problem.
    if (!title.isValid())
        throw AppException(title.isBlank() ? titleMissing : title.problem());
    const qint64 doctorId = signedInDoctorId();
    const QString folderPath = title.folderPath(doctorId);
    // The grid is hidden while the copy runs, so the text is the same when
    // the record exists.
    const bool includeData = config.mode == SpreadsheetDuplicateMode::structureAndData;
    const QString file = _buildDuplicateCsv(sheet, includeData);
    // A cloud copy over the read limit could never be opened.
    if (!SpreadsheetStorage::canReadBack(drive.backend(), file))
        throw AppException(SheetDocument::tooLargeMessage);
    // Another record's folder: the copy's "data.csv" would replace that
    // record's content.
    const std::optional<ListPatientsResponseDatum> owner =
        co_await RecordFolderOwner::find(drive, network, doctorId, folderPath, std::nullopt);
    if (owner)
        throw AppException(nameTaken);

    // Writes start only after every check above has passed, and the file is uploaded last, once
    // the server has accepted the record.
    co_await drive.createPatients(QString::number(doctorId), title.text());
    const AddPatientsRequest request =
        addRequest(title, doctorId, sheet.columns, QDate::currentDate(), RecordAvatar::serviceAddress());
    const AddPatientsResponse answer = co_await network.addPatientsAPI(request);
    // Only an explicit true counts as success; on a refusal the folder created above is not
    // removed.
    if (answer.meta.success != true)
        throw AppException(refused);

    co_await drive.uploadCSVToStorage(folderPath + QStringLiteral("/data.csv"), file);
}

} // namespace SheetDuplicate
