#pragma once

#include "model/record/record_name.h"
#include "model/request/add_patients_request.h"
#include "model/sheet/sheet_content.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

class DriveProvider;
class NetworkRepository;

// What a copy of a spreadsheet takes along.
enum class SpreadsheetDuplicateMode {
    structureOnly,    // the columns; no rows
    structureAndData, // the columns and the row values
};

// The duplicate dialog's answer: the copy's title (without outer blanks)
// and what it takes along.
struct DuplicateSpreadsheetConfig {
    QString title;
    SpreadsheetDuplicateMode mode = SpreadsheetDuplicateMode::structureOnly;
};
Q_DECLARE_METATYPE(DuplicateSpreadsheetConfig)

// Makes a new spreadsheet record from a sheet: its folder, the record on
// the server with the sheet's columns, then its "data.csv". The source's
// record and files are never touched.
namespace SheetDuplicate {

extern const QString titleMissing;     // "Please enter a spreadsheet title"
extern const QString sameTitle;        // "Please choose a different title"
extern const QString nameTaken;        // "A record with this name already exists"
extern const QString refused;          // "Could not duplicate spreadsheet"

// Why `typed` cannot be the title of a copy of `sourceTitle`; nothing when
// it can. Blanks around either title do not count; letter case does.
std::optional<QString> titleProblem(const QString &typed, const QString &sourceTitle);

// The category_data entry of a column: its position, trimmed name and kind.
nlohmann::ordered_json _buildColumnPayload(const QList<ColumnConfig> &columns, int index);
// The rows a copy holds: none without data; with data every row but the
// blank ones at the end (a row of blanks counts as blank).
QList<QStringList> _collectRowsForDuplicate(const SheetContent &sheet, bool includeData);
// The copy's "data.csv": the sheet's header, then the rows above.
QString _buildDuplicateCsv(const SheetContent &sheet, bool includeData);

// The copy's record as the server takes it.
AddPatientsRequest addRequest(const RecordName &title, qint64 doctorId, const QList<ColumnConfig> &columns,
                              const QDate &today, const QString &avatarService);

// Runs the whole copy of `sheet` and throws what stopped it: no doctor
// signed in, a cloud copy too large to be opened again or a title another
// record's folder has (nothing written for either), a storage or server
// failure, or the server's refusal (its empty folder stays).
QCoro::Task<> duplicate(DriveProvider &drive, NetworkRepository &network, SheetContent sheet,
                        DuplicateSpreadsheetConfig config);

} // namespace SheetDuplicate
