#pragma once

#include "controller/differing_files.h"
#include "model/storage/storage_folder.h"
#include "view/details/listed_folder.h"
#include "view/details/row_selection.h"

#include <QCoroTask>
#include <QMargins>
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
// user chooses (asking first about each folder of the same name already
// there, and before replacing files there that differ), Go Back to the home
// page, and a tap on a row that opens the folder's files (page 12). It lists
// the folders when it is first shown and after every dialog it opens, and
// redraws on every change of DriveProvider.
class DesktopPatientsDetailsFolder : public QWidget {
    Q_OBJECT
public:
    enum class Content { placeholders, rows, empty };

    static constexpr int fadeInMs = 400;
    // The free space around the content; the wide right margin is the
    // record pages' own, kept while the page has room for the table's
    // titles and dates beside it.
    static constexpr QMargins contentMargins{32, 28, 320, 0};

    explicit DesktopPatientsDetailsFolder(QWidget *parent = nullptr);
    ~DesktopPatientsDetailsFolder() override;

    const OrderedPathSet &selectedPaths() const { return m_selection.paths(); }
    bool isSelectionMode() const { return m_selection.isSelectionMode(); }
    bool isDownloading() const { return m_isDownloading; }
    // From the press of Download until its action has ended, questions
    // included.
    bool isDownloadRunning() const { return m_downloadRunning; }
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void listRecord();
    void showSelection();
    // Lists the record's folders; the rows read their metadata again.
    QCoro::Task<> reload();
    QStringList takenNames(const QString &except = QString()) const;
    // Asks, when a folder in `target` already takes the name `name`,
    // whether to merge into it or keep both; gives the local name the folder
    // is downloaded under (a numbered copy is none of `reserved`), or
    // nothing when the user cancelled.
    QCoro::Task<std::optional<QString>> settleClash(QString name, QString target, QStringList reserved);
    // Asks whether the `files` of the local folder `folderName` that differ
    // from the download are replaced; cancel once the page is gone.
    static QCoro::Task<DifferingFiles> askAboutDifferingFiles(QPointer<DesktopPatientsDetailsFolder> page,
                                                              QString folderName, QStringList files);

    QPointer<DriveProvider> m_drive;
    DeferredRefresh *m_refresh;
    RowSelection m_selection;
    bool m_isDownloading = false;
    // From the press of Download until the action ends, the folder question
    // included.
    bool m_downloadRunning = false;
    qreal m_downloadProgress = 0;
    // The record last listed; a tap on a row changes the record on the way
    // to the next page.
    ListedFolder m_listed;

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
