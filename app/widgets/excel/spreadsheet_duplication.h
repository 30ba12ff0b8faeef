#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class DesktopExcelViewer;

// The editor's "Duplicate": asks for the copy's title and what it takes
// along, makes the copy from the sheet as it stands (unsaved edits
// included) and tells the outcome in a toast. The editor stays on its own
// sheet, which is neither changed nor saved. One copy at a time; none from
// a sheet that was not read or while a picture upload runs.
class SpreadsheetDuplication : public QObject {
    Q_OBJECT
public:
    static const QString waitForUploads; // "Please wait for image uploads to finish before duplicating"
    static const QString doneTitle;      // "Spreadsheet Duplicated"
    static const QString failedTitle;    // "Duplicate Failed"
    static const QString failurePrefix;  // "Error duplicating spreadsheet: "

    explicit SpreadsheetDuplication(DesktopExcelViewer *editor);

    // From the dialog's answer until the copy has ended.
    bool isRunning() const { return m_running; }

    QCoro::Task<> _duplicateSpreadsheet();

signals:
    void runningChanged(bool running);

private:
    void setRunning(bool running);

    DesktopExcelViewer *m_editor;
    bool m_asking = false;
    bool m_running = false;
};
