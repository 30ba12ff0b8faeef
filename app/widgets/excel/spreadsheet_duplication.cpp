/*
 * Runs the editor's Duplicate command as one coroutine. It returns early while the dialog or a
 * copy is already open, for a sheet that cannot be saved, or while uploads run. Otherwise it
 * awaits the dialog, takes the model's content, awaits SheetDuplicate::duplicate with the scoped
 * drive and network services, and shows a toast. m_asking covers the dialog and m_running covers
 * the copy, which runningChanged reports.
 */
#include "widgets/excel/spreadsheet_duplication.h"

#include "controller/drive_provider.h"
#include "controller/sheet_document.h"
#include "controller/sheet_duplicate.h"
#include "services/api/network_repository.h"
#include "utils/failure_text.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/duplicate_sheet_dialog.h"
#include "widgets/scoped_service.h"
#include "widgets/toast_notification.h"

#include <QPointer>

const QString SpreadsheetDuplication::waitForUploads =
    QStringLiteral("Please wait for image uploads to finish before duplicating");
const QString SpreadsheetDuplication::doneTitle = QStringLiteral("Spreadsheet Duplicated");
const QString SpreadsheetDuplication::failedTitle = QStringLiteral("Duplicate Failed");
const QString SpreadsheetDuplication::failurePrefix = QStringLiteral("Error duplicating spreadsheet: ");

SpreadsheetDuplication::SpreadsheetDuplication(DesktopExcelViewer *editor)
    : QObject(editor)
    , m_editor(editor)
{
}

void SpreadsheetDuplication::setRunning(bool running)
{
    // Emits only on a real change.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

QCoro::Task<> SpreadsheetDuplication::_duplicateSpreadsheet()
{
    // A sheet not read holds the fallback columns, not the record's content.
    if (m_asking || m_running || !m_editor->document().canSave())
        co_return;
    if (m_editor->hasUploadsRunning()) {
        m_editor->_showSnackBar(waitForUploads);
        co_return;
    }
    // This object is a child of the editor and may be deleted during either await; after that
    // nothing here is touched.
    const QPointer<SpreadsheetDuplication> self(this);
    // Set before the dialog opens, so a second trigger returns at the first check.
    m_asking = true;
    const std::optional<DuplicateSpreadsheetConfig> config =
        co_await DuplicateSpreadsheetDialog::_showDuplicateSpreadsheetDialog(m_editor, m_editor->title());
    if (!self)
        co_return;
    m_asking = false;
    // A cancelled dialog ends here, before running is ever set.
    if (!config)
        co_return;

    setRunning(true);
    // While the copy runs the grid is hidden, so the sheet cannot change:
    // this is the sheet the copy is made of. The steps run on without the
    // editor when it is closed meanwhile.
    const SheetContent sheet = m_editor->model().content();
    QString failure;
    try {
        co_await SheetDuplicate::duplicate(scopedService<DriveProvider>(), scopedService<NetworkRepository>(), sheet,
                                           *config);
    } catch (...) {
        // Any exception becomes text for the error toast; an empty `failure` means success.
        failure = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // A hidden editor gets no toast, but running is still cleared below.
    if (m_editor->isVisible()) {
        if (failure.isEmpty())
            showSuccessToast(doneTitle,
                             config->mode == SpreadsheetDuplicateMode::structureAndData
                                 ? QStringLiteral("The spreadsheet structure and data were duplicated.")
                                 : QStringLiteral("The spreadsheet structure was duplicated."),
                             m_editor);
        else
            showErrorToast(failedTitle, failurePrefix + failure, m_editor);
    }
    setRunning(false);
}
