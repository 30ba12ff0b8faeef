#pragma once

#include "controller/file_transfers.h"
#include "controller/storage_backend.h"
#include "model/storage/storage_item.h"
#include "view/details/listed_folder.h"
#include "view/details/row_selection.h"

#include <QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class BusyOverlay;
class DeferredRefresh;
class DownloadProgressCard;
class DriveProvider;
class FileListModel;
class FileListView;
class FileTableHeader;
class FolderEmptyState;
class FolderPageHeader;
class FolderSelectionBar;
class FolderShimmerRows;
class QStackedWidget;
class SearchBar;

// Page 12 of the main view: the files of one sub-folder of a record
// (DriveProvider's fileId), searchable by name, with Upload File, a download
// on a row's tap, Rename and Delete on each row, a selection with bulk
// download and delete, and Go Back to the record's folders (page 11). It
// lists the folder when it is first shown and after every delete or rename,
// and redraws on every change of DriveProvider.
class DesktopPatientsDetailsFiles : public QWidget {
    Q_OBJECT
public:
    enum class Content { placeholders, rows, empty };

    static constexpr int fadeInMs = 400;
    // The free space around the content; the wide right margin is the
    // record pages' own, kept while the page has room for the table's
    // titles and dates beside it.
    static constexpr QMargins contentMargins{32, 24, 320, 24};
    static constexpr int placeholderRows = 8;
    static constexpr qreal veilOpacity = 0.7;

    explicit DesktopPatientsDetailsFiles(QWidget *parent = nullptr);
    ~DesktopPatientsDetailsFiles() override;

    // The entries of `list` whose lower-cased name holds the lower-cased,
    // untrimmed query; all of them for an empty query.
    static QList<StorageItem> _getFilteredFiles(const QList<StorageItem> &list, const QString &query);

    const OrderedPathSet &selectedPaths() const { return m_selection.paths(); }
    bool isSelectionMode() const { return m_selection.isSelectionMode(); }
    bool isDownloading() const { return m_isDownloading; }
    qreal downloadProgress() const { return m_downloadProgress; }
    Content content() const;
    bool isVeiled() const;
    // DriveProvider's listing, and what the search lets through of it.
    QList<StorageItem> files() const;
    QList<StorageItem> shownFiles() const;

    // Parts, for checks and pictures.
    FolderPageHeader *header() const { return m_header; }
    SearchBar *searchBar() const { return m_search; }
    FolderSelectionBar *selectionBar() const { return m_selectionBar; }
    DownloadProgressCard *progressCard() const { return m_progress; }
    FileTableHeader *tableHeader() const { return m_tableHeader; }
    FileListView *list() const { return m_list; }
    FolderShimmerRows *placeholders() const { return m_shimmer; }
    FolderEmptyState *emptyState() const { return m_empty; }

    // The page's actions, as its controls run them.
    void _toggleSelection(const QString &path);
    void _selectAll(const QList<StorageItem> &list);
    void _clearSelection();
    QCoro::Task<> _uploadFiles();
    QCoro::Task<> _downloadSingleFile(StorageItem item);
    QCoro::Task<> _downloadSelected();
    QCoro::Task<> _showDeleteDialog(StorageItem item);
    QCoro::Task<> _showDeleteSelectedDialog();
    QCoro::Task<> _showRenameDialog(StorageItem item);
    void _showSnackBar(const QString &text, bool isSuccess = true);
    void goBack();
    void openRow(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void listFolder();
    void reload();
    void showSelection();
    void showContent();
    void setDownloading(bool downloading, const QString &name = QString());
    void reportUpload(const FileTransfers::UploadOutcome &outcome);
    // Saves one file where the user chooses: through DriveProvider on the
    // cloud, read from the device tree on the device.
    QCoro::Task<FileTransfers::DownloadOutcome> download(StorageItem item, bool openSaved);
    StorageItem fileWithPath(const QString &path) const;

    QPointer<DriveProvider> m_drive;
    DeferredRefresh *m_refresh;
    RowSelection m_selection;
    bool m_isDownloading = false;
    qreal m_downloadProgress = 0;
    QString m_downloadingFileName;
    // Each runs once at a time: a second press while it runs does nothing.
    bool m_downloadRunning = false;
    bool m_uploadRunning = false;
    bool m_deleteRunning = false;
    ListedFolder m_listed;

    FolderPageHeader *m_header;
    SearchBar *m_search;
    FolderSelectionBar *m_selectionBar;
    DownloadProgressCard *m_progress;
    FileTableHeader *m_tableHeader;
    QStackedWidget *m_content;
    FileListModel *m_model;
    FileListView *m_list;
    FolderShimmerRows *m_shimmer;
    FolderEmptyState *m_empty;
    BusyOverlay *m_veil;
};
