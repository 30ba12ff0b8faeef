#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <nlohmann/json.hpp>

class CatalogueFailureView;
class ExcelTopBar;
class LoadingWidget;
class QStackedLayout;
class SheetDocument;
class SheetGrid;
class SheetModel;
class SheetPictureUploads;
class SpreadsheetDuplication;

// The spreadsheet editor: a full page over one record's "data.csv". It
// saves when Save is pressed and when the doctor leaves through the back
// arrow, and never otherwise. Content it has not read (still reading, or
// unreadable) is never overwritten: Save and the save on leaving are off
// then, and the back arrow only closes.
class DesktopExcelViewer : public QWidget {
    Q_OBJECT
public:
    static const QString unsavedTitle;
    static const QString leaveFailedTitle;

    // `columns`: the record's category_data, for a record without a file.
    DesktopExcelViewer(QString title, QString folderId, nlohmann::ordered_json columns, QWidget *parent = nullptr);
    ~DesktopExcelViewer() override;

    const QString &title() const { return m_title; }
    const QString &folderId() const { return m_folderId; }
    SheetDocument &document() const { return *m_document; }
    SheetModel &model() const;
    // The read, a save or a duplicate runs: the grid gives way to the
    // progress indicator.
    bool isLoading() const;
    // A picture upload of this editor has not ended yet.
    bool hasUploadsRunning() const;

    ExcelTopBar *topBar() const { return m_topBar; }
    SheetGrid *grid() const { return m_grid; }
    CatalogueFailureView *failureView() const { return m_failure; }
    LoadingWidget *progress() const { return m_progress; }
    // What the grid area shows now.
    QWidget *shownArea() const;

    // Row and column operations.
    void _insertRowAt(int row);
    void _removeRow(int row);
    QCoro::Task<> _insertColumnAt(int column);
    void _removeColumn(int column);
    QCoro::Task<> _renameColumn(int column);
    void _showRowContextMenu(int row, QPoint globalPos);
    void _showColumnContextMenu(int column, QPoint globalPos);

    // Saves the sheet; nothing while it cannot be saved or a save runs.
    QCoro::Task<> _saveData();
    // Saves (when the sheet was read) and closes; a failed save asks
    // whether to retry or leave without saving.
    QCoro::Task<> _onBackPressed();
    void _showSnackBar(const QString &message);

    // Picture cells.
    SheetPictureUploads &uploads() const { return *m_uploads; }
    void _showImageOptionsDialog(int row, int column);
    void _showImageUrlDialog(int row, int column);
    void _showImagePreview(const QString &address, int row, int column);
    QCoro::Task<> _pickImage(int row, int column);
    QCoro::Task<> _uploadImageInBackground(int row, int column, QString localFile);
    // The file types the picker offers.
    static const QStringList pictureExtensions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void updateSize();
    void leavePage();
    QCoro::Task<bool> askToLeaveAfterFailure(QString message);
    QCoro::Task<> askBeforeWindowCloses();
    QCoro::Task<bool> askToLeaveWhileUploading();
    void onPictureClicked(int row, int column, bool onRetry);
    QCoro::Task<> runImageOptions(quint64 rowId, quint64 columnId);
    QCoro::Task<> runImageUrl(quint64 rowId, quint64 columnId);
    QCoro::Task<> runImagePreview(QString address, quint64 rowId, quint64 columnId);

    QString m_title;
    QString m_folderId;
    SheetDocument *m_document;
    SpreadsheetDuplication *m_duplication;
    ExcelTopBar *m_topBar;
    QStackedLayout *m_area;
    LoadingWidget *m_progress;
    SheetGrid *m_grid;
    CatalogueFailureView *m_failure;
    SheetPictureUploads *m_uploads;
    QPointer<QWidget> m_watchedWindow;
    bool m_leaving = false;
    bool m_askingToClose = false;
    bool m_windowCloseAllowed = false;
};
