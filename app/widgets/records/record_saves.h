#pragma once

#include "model/record/record_forms.h"
#include "model/record/spreadsheet_form.h"
#include "widgets/records/record_save_result.h"

#include <QCoroTask>

// The steps of saving a record from its dialog, through the app root's
// DriveProvider and NetworkRepository. None of them throws: the result
// tells how the save ended.
//
// Every save first makes sure no other record has the folder the name
// gives. A record the server accepted is never sent again: a step that
// fails after the acceptance ends the save as accepted with a warning. The
// server's edit comes before the folder's data is written, and a folder
// moved for a rename is moved back when the server does not take the edit.
namespace RecordSaves {

// Folder, add request, then the folder's data (name "-" unique id).
QCoro::Task<RecordSaveResult> createPatient(PatientForm form);
// Edit request, then the folder's data; the folder never moves.
QCoro::Task<RecordSaveResult> editPatient(ListPatientsResponseDatum record, PatientForm form);
// Events and research entries: folder, then add request.
QCoro::Task<RecordSaveResult> createFolderRecord(FolderRecordForm form);
// The folder moved when the name changed, edit request, then the folder's
// data.
QCoro::Task<RecordSaveResult> editFolderRecord(ListPatientsResponseDatum record, FolderRecordForm form);
// Spreadsheets: folder, then add request.
QCoro::Task<RecordSaveResult> createSpreadsheet(SpreadsheetForm form);
// As an event's edit; after each move of the folder the picture addresses
// in its "data.csv" are pointed at the moved pictures.
QCoro::Task<RecordSaveResult> editSpreadsheet(ListPatientsResponseDatum record, SpreadsheetForm form);

} // namespace RecordSaves
