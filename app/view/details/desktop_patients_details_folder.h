#pragma once

#include "controller/storage_backend.h"
#include "model/storage/storage_folder.h"
#include "utils/ordered_path_set.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class DeferredRefresh;
class DownloadProgressCard;
class DriveProvider;
class FolderEmptyState;
class FolderListModel;
class FolderListView;
class FolderPageHeader;
class FolderSelectionBar;
class FolderShimmerRows;
class FolderTableHeader;
class QStackedWidget;

// Page 11 of the main view: the sub-folders of the open record's folder
// (DriveProvider's fileId) as a table of rows, with New Folder, Edit and
// Delete on each row, a selection with a bulk Download into a folder the
// user chooses, Go Back to the home page, and a tap on a row that opens the
// folder's files (page 12). It lists the folders when it is first shown and
// after every dialog it opens, and redraws on every change of DriveProvider.
class DesktopPatientsDetailsFolder : public QWidget {
    Q_OBJECT
public:
    enum class Content { placeholders, rows, empty };

    static constexpr int fadeInMs = 400;

    explicit DesktopPatientsDetailsFolder(QWidget *parent = nullptr);
    ~DesktopPatientsDetailsFolder() override;

    const OrderedPathSet &selectedPaths() const { return m_selectedPaths; }
    bool isSelectionMode() const { return m_isSelectionMode; }
    bool isDownloading() const { return m_isDownloading; }
    qreal downloadProgress() const { return m_downloadProgress; }
    Content content() const;
    // The folders the page lists now (DriveProvider's listing).
    QList<StorageFolder> folders() const;

    // Parts, for checks and pictures.
    FolderPageHeader *header() const { return m_header; }
    FolderSelectionBar *selectionBar() const { return m_selectionBar; }
    DownloadProgressCard *progressCard() const { return m_progress; }
    FolderTableHeader *tableHeader() const { return m_tableHeader; }
    FolderListView *list() const { return m_list; }
    FolderShimmerRows *placeholders() const { return m_shimmer; }
    FolderEmptyState *emptyState() const { return m_empty; }

    // The page's actions, as its controls run them.
    void _toggleSelection(const QString &path);
    void _selectAll(const QList<StorageFolder> &folders);
    void _clearSelection();
    QCoro::Task<> _downloadSelected();
    QCoro::Task<> _createFolder();
    QCoro::Task<> _renameFolder(StorageFolder folder);
    QCoro::Task<> _deleteFolder(StorageFolder folder);
    void _showSnackBar(const QString &text, bool isSuccess = true);
    void goBack();
    void openRow(int row);

private:
    void fadeIn();
    void refresh();
    void listRecord();
    void showSelection();
    // Lists the record's folders; the rows read their metadata again.
    QCoro::Task<> reload();
    QStringList takenNames(const QString &except = QString()) const;

    QPointer<DriveProvider> m_drive;
    DeferredRefresh *m_refresh;
    OrderedPathSet m_selectedPaths;
    bool m_isSelectionMode = false;
    bool m_isDownloading = false;
    // From the press of Download until the action ends, the folder question
    // included.
    bool m_downloadRunning = false;
    qreal m_downloadProgress = 0;
    // What the last listing was of: the record and the store it was read
    // from. Another record opened on the page, or a switch of store, lists
    // again.
    bool m_hasListed = false;
    QString m_listedRecord;
    StorageBackend m_listedBackend = StorageBackend::cloud;
    std::optional<QString> m_listedRoot;

    FolderPageHeader *m_header;
    FolderSelectionBar *m_selectionBar;
    DownloadProgressCard *m_progress;
    FolderTableHeader *m_tableHeader;
    QStackedWidget *m_content;
    FolderListModel *m_model;
    FolderListView *m_list;
    FolderShimmerRows *m_shimmer;
    FolderEmptyState *m_empty;
};
