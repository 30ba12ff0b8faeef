/*
 * Shows the files of one sub-folder: a header, search bar, selection bar, progress card, table
 * header and a stack that swaps between rows, shimmer placeholders and an empty state.
 * DriveProvider owns the listing, and a DeferredRefresh calls refresh when it changes. refresh
 * lists again when ListedFolder calls the listing stale on this page, gives the search-filtered
 * files to FileListModel, then redraws the stack and the selection. Row and bar actions run as
 * coroutines that check a running flag, hold a QPointer to the page across each await, and update
 * RowSelection and the progress fields before showSelection paints them.
 */
#include "view/details/desktop_patients_details_files.h"

#include "controller/drive_provider.h"
#include "controller/page_numbers.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "utils/count_text.h"
#include "utils/failure_text.h"
#include "view/details/confirmed_delete.h"
#include "view/details/delete_file.h"
#include "view/details/details_logging.h"
#include "view/details/device_file_download.h"
#include "view/details/download_progress_card.h"
#include "view/details/file_list_model.h"
#include "view/details/file_list_view.h"
#include "view/details/file_table_header.h"
#include "view/details/folder_empty_state.h"
#include "view/details/folder_page_header.h"
#include "view/details/folder_selection_bar.h"
#include "view/details/folder_shimmer_rows.h"
#include "view/details/kit/hover_icon_button.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/kit/selection_button.h"
#include "view/details/modern_file_card.h"
#include "view/details/page_fade_in.h"
#include "view/details/update_file_name.h"
#include "widgets/busy_overlay.h"
#include "widgets/scoped_service.h"
#include "widgets/search_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/table_margins.h"

#include <QFileInfo>
#include <QIcon>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor progressFill{0x63, 0x66, 0xF1};

using Outcome = FileTransfers::DownloadOutcome;
using Status = FileTransfers::DownloadStatus;

// Counts outcome.uploaded through countText with the singular and plural noun; both upload
// messages use it.
QString uploadedFiles(const FileTransfers::UploadOutcome &outcome)
{
    return countText(outcome.uploaded.size(), QStringLiteral("file"), QStringLiteral("files"));
}

// Logs what an unawaited listing ended with.
} // namespace

// The DeferredRefresh gets refresh as its callback and is attached to the drive further down. The
// model is created before the view that is built on it.
DesktopPatientsDetailsFiles::DesktopPatientsDetailsFiles(QWidget *parent)
    : QWidget(parent)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_model(new FileListModel(this))
{
    const KitStyle &kit = KitStyle::files();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(contentMargins);
    column->setSpacing(0);

    m_header = new FolderPageHeader(kit, QStringLiteral("Files in Folder"),
                                    QIcon(QStringLiteral(":/widgets/icons/upload.svg")),
                                    QStringLiteral("Upload File"), this);
    column->addWidget(m_header);
    column->addSpacing(24);

    m_search = new SearchBar(this);
    m_search->setHint(QStringLiteral("Search files..."));
    column->addWidget(m_search);
    column->addSpacing(24);

    m_selectionBar = new FolderSelectionBar(kit, true, QStringLiteral("Deselect"), this);
    column->addWidget(m_selectionBar);
    m_progress = new DownloadProgressCard({.fill = progressFill, .track = KitColors::slate200}, this);
    column->addWidget(m_progress);
    column->addSpacing(8);

    m_tableHeader = new FileTableHeader(this);
    column->addWidget(m_tableHeader);
    column->addSpacing(16);

    m_content = new QStackedWidget(this);
    m_list = new FileListView(m_model, m_content);
    // Placeholder boxes take their geometry from ModernFileCard, so the shimmer lines up with the
    // rows that replace it.
    const auto boxOf = [](const QRect &item) { return ModernFileCard::geometry(item).box; };
    m_shimmer = new FolderShimmerRows({.count = placeholderRows,
                                       .pitch = ModernFileCard::rowHeight + ModernFileCard::rowGap,
                                       .boxOf = boxOf,
                                       .radius = ModernFileCard::boxRadius},
                                      m_content);
    m_empty = new FolderEmptyState(m_content);
    // setCurrentWidget picks by pointer, so the order here only decides which child the stack
    // shows before the first refresh.
    m_content->addWidget(m_list);
    m_content->addWidget(m_shimmer);
    m_content->addWidget(m_empty);
    column->addWidget(m_content, 1);

    // Whenever the room taken by the list's scroll bar is reported, the table header's right inset
    // is set to it, so the header's columns stay above the rows'.
    followScrollBarRoom(m_list, m_tableHeader, [header = m_tableHeader](int room) { header->setRightInset(room); });

    m_veil = new BusyOverlay(QString(), m_content, this);
    m_veil->setVeilOpacity(veilOpacity);

    connect(m_header->backButton(), &QAbstractButton::clicked, this, &DesktopPatientsDetailsFiles::goBack);
    // The returned task is discarded; the coroutine runs on its own past its first await.
    connect(m_header->actionButton(), &QAbstractButton::clicked, this, [this] { (void)_uploadFiles(); });
    // Each keystroke refilters at once, because shownFiles reads the search text on every refresh.
    connect(m_search, &SearchBar::textChanged, this, [this] { refresh(); });
    connect(m_selectionBar->downloadButton(), &QAbstractButton::clicked, this, [this] { (void)_downloadSelected(); });
    connect(m_selectionBar->deleteButton(), &QAbstractButton::clicked, this,
            [this] { (void)_showDeleteSelectedDialog(); });
    // Select all works on shownFiles, so only the rows the search lets through are toggled.
    connect(m_selectionBar->selectAllButton(), &QAbstractButton::clicked, this, [this] { _selectAll(shownFiles()); });
    connect(m_selectionBar->cancelButton(), &QAbstractButton::clicked, this,
            &DesktopPatientsDetailsFiles::_clearSelection);
    connect(m_tableHeader, &FileTableHeader::selectAllTapped, this, [this] { _selectAll(shownFiles()); });

    connect(m_list, &FileListView::tapped, this, &DesktopPatientsDetailsFiles::openRow);
    // A long press and a checkbox tap both toggle the row's path; a plain tap goes to openRow
    // instead.
    const auto toggleRow = [this](int row) { _toggleSelection(m_model->fileAt(row).path); };
    connect(m_list, &FileListView::longPressed, this, toggleRow);
    connect(m_list, &FileListView::checkboxTapped, this, toggleRow);
    connect(m_list, &FileListView::downloadTapped, this,
            [this](int row) { (void)_downloadSingleFile(m_model->fileAt(row)); });
    connect(m_list, &FileListView::renameTapped, this,
            [this](int row) { (void)_showRenameDialog(m_model->fileAt(row)); });
    connect(m_list, &FileListView::deleteTapped, this,
            [this](int row) { (void)_showDeleteDialog(m_model->fileAt(row)); });

    // If scopedService throws, m_drive stays null and the page still builds; every action and
    // refresh checks m_drive first.
    try {
        m_drive = &scopedService<DriveProvider>();
        m_refresh->listen(m_drive);
    } catch (...) {
        qCDebug(lcDetails).noquote() << "The files page has no storage:" << ::failureText(std::current_exception());
    }
    // The first refresh draws the empty or placeholder state straight away; the actual listing
    // waits for the zero-delay timer below.
    fadeInPage(this, fadeInMs);
    refresh();
    // The listing starts once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        // m_drive is a QPointer, so a provider destroyed before the timer fires reads as null
        // here.
        if (!m_drive)
            return;
        listFolder();
        refresh();
    });
}

DesktopPatientsDetailsFiles::~DesktopPatientsDetailsFiles() = default;

void DesktopPatientsDetailsFiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each resize lets fitMarginsToTable adjust the page margins against the table header's whole
    // width and the list.
    fitMarginsToTable(this, contentMargins, m_tableHeader->wholeWidth(), m_list);
}

// Case is ignored only through toLower. For example, the query "Scan" becomes "scan": it keeps
// "CT_SCAN.pdf" and drops "report.pdf". A query of " scan" with a leading space keeps only names
// holding that space.
QList<StorageItem> DesktopPatientsDetailsFiles::_getFilteredFiles(const QList<StorageItem> &list,
                                                                  const QString &query)
{
    const QString needle = query.toLower();
    if (needle.isEmpty())
        return list;
    QList<StorageItem> shown;
    for (const StorageItem &file : list) {
        if (file.name.toLower().contains(needle))
            shown.append(file);
    }
    return shown;
}

QList<StorageItem> DesktopPatientsDetailsFiles::files() const
{
    // A missing drive and a missing listing both read as no files.
    if (!m_drive || !m_drive->fileList())
        return {};
    return *m_drive->fileList();
}

QList<StorageItem> DesktopPatientsDetailsFiles::shownFiles() const
{
    return _getFilteredFiles(files(), m_search->text());
}

// Loading wins over the rows. rowCount counts filtered rows, so a search that matches nothing
// gives the empty state, not the rows.
DesktopPatientsDetailsFiles::Content DesktopPatientsDetailsFiles::content() const
{
    if (m_drive && m_drive->isLoading())
        return Content::placeholders;
    return m_model->rowCount() > 0 ? Content::rows : Content::empty;
}

bool DesktopPatientsDetailsFiles::isVeiled() const
{
    return m_veil->isActive();
}

void DesktopPatientsDetailsFiles::refresh()
{
    if (m_drive) {
        DriveProvider &drive = *m_drive;
        // The folder is listed again only while the drive is on the folder-files page, so changes
        // made on other pages never start a listing here.
        if (m_listed.isStale(drive) && drive.currentPage() == PageNumber::folderFiles)
            listFolder();
        m_header->setRecordName(drive.fileName());
        m_model->setSource(drive.backend(), drive.deviceRoot());
    }
    // The model receives the search-filtered files; the stack and the selection are then redrawn
    // from what it holds.
    m_model->setFiles(shownFiles());
    showContent();
    showSelection();
}

void DesktopPatientsDetailsFiles::showContent()
{
    // The empty state's wording follows the search: no text means an empty folder, any text means
    // nothing matched.
    if (m_search->text().isEmpty()) {
        m_empty->setContent(QIcon(QStringLiteral(":/widgets/icons/folder_open.svg")),
                            QStringLiteral("No Files Yet"), QStringLiteral("Upload files to get started"));
    } else {
        m_empty->setContent(QIcon(QStringLiteral(":/view/details/icons/search_off.svg")),
                            QStringLiteral("No Results Found"), QStringLiteral("Try a different search term"));
    }
    switch (content()) {
    case Content::placeholders:
        m_content->setCurrentWidget(m_shimmer);
        break;
    case Content::rows:
        m_content->setCurrentWidget(m_list);
        break;
    case Content::empty:
        m_content->setCurrentWidget(m_empty);
        break;
    }
    // The veil covers a listing being replaced, never an empty folder.
    m_veil->setActive(m_drive && m_drive->isLoading() && !files().isEmpty());
}

void DesktopPatientsDetailsFiles::listFolder()
{
    // m_listed.note gives the folder to list and is what isStale later checks against. The listing
    // task is handed to logged unawaited, and its result reaches the page through DriveProvider's
    // change and refresh.
    const QString folder = m_listed.note(*m_drive);
    (void)logged(m_drive->filesInFolderDesktop(folder), lcDetails, QStringLiteral("Listing the files"));
}

void DesktopPatientsDetailsFiles::reload()
{
    // Unlike listFolder, this lists by the drive's fileId directly and does not go through
    // m_listed.
    if (m_drive)
        (void)logged(m_drive->filesInFolderDesktop(m_drive->fileId()), lcDetails, QStringLiteral("Listing the files"));
}

// Counts and the header's select-all state use the model's row count, so they refer to the
// filtered rows, not the whole folder.
void DesktopPatientsDetailsFiles::showSelection()
{
    const qsizetype shown = m_model->rowCount();
    m_model->setSelection(m_selection.paths());
    m_list->setSelecting(m_selection.isSelectionMode());
    m_selectionBar->setCounts(m_selection.paths().size(), shown);
    m_selectionBar->setShown(m_selection.isSelectionMode());
    m_tableHeader->setState(m_selection.headerState(shown));
    m_progress->setVisible(m_isDownloading);
    m_progress->setFileName(m_downloadingFileName);
    m_progress->setProgress(m_downloadProgress);
}

void DesktopPatientsDetailsFiles::_toggleSelection(const QString &path)
{
    m_selection.toggle(path);
    showSelection();
}

// The paths are gathered in list order and passed to RowSelection.toggleAll in one call.
void DesktopPatientsDetailsFiles::_selectAll(const QList<StorageItem> &list)
{
    QStringList paths;
    for (const StorageItem &file : list)
        paths.append(file.path);
    m_selection.toggleAll(paths);
    showSelection();
}

void DesktopPatientsDetailsFiles::_clearSelection()
{
    m_selection.clear();
    showSelection();
}

// In selection mode a tap toggles the row; otherwise it downloads the file with openSaved set, so
// the saved copy is opened.
void DesktopPatientsDetailsFiles::openRow(int row)
{
    const StorageItem file = m_model->fileAt(row);
    if (m_selection.isSelectionMode())
        _toggleSelection(file.path);
    else
        (void)_downloadSingleFile(file);
}

// Goes back to the record's folders, passing the drive's current folderId and folderName both to
// the page change and to updateFolderFiles.
void DesktopPatientsDetailsFiles::goBack()
{
    if (!m_drive)
        return;
    const QString folderId = m_drive->folderId();
    const QString folderName = m_drive->folderName();
    m_drive->updatePage(PageNumber::recordFolders, folderId, folderName);
    m_drive->updateFolderFiles(folderId, folderName);
}

void DesktopPatientsDetailsFiles::_showSnackBar(const QString &text, bool isSuccess)
{
    SnackBar::show(this, text, isSuccess ? SnackBar::Kind::success : SnackBar::Kind::failure);
}

// A selected path that is no longer in the listing still yields an item, named "Unknown" and
// carrying that path, so the download is still tried.
StorageItem DesktopPatientsDetailsFiles::fileWithPath(const QString &path) const
{
    for (const StorageItem &file : files()) {
        if (file.path == path)
            return file;
    }
    return StorageItem{.name = QStringLiteral("Unknown"), .path = path};
}

// Progress is reset only when a download starts; at the end it keeps its last value while the card
// is hidden.
void DesktopPatientsDetailsFiles::setDownloading(bool downloading, const QString &name)
{
    m_isDownloading = downloading;
    m_downloadingFileName = name;
    if (downloading)
        m_downloadProgress = 0;
    showSelection();
}

// The target folder is read before the await, so the upload goes to the folder shown when Upload
// File was pressed.
QCoro::Task<> DesktopPatientsDetailsFiles::_uploadFiles()
{
    if (m_uploadRunning || !m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    m_uploadRunning = true;
    const QString folder = m_drive->fileId();
    const FileTransfers::UploadOutcome outcome = co_await m_drive->desktopUploadAnyTypeData(folder);
    if (!self)
        co_return;
    m_uploadRunning = false;
    reportUpload(outcome);
}

// Checks go from a whole failure, to partial failures, to success. An outcome with nothing
// uploaded and nothing failed shows no message. For example, 2 uploaded and one failed "dir/b.pdf"
// gives "Uploaded " plus the count text, then "; 1 failed: b.pdf".
void DesktopPatientsDetailsFiles::reportUpload(const FileTransfers::UploadOutcome &outcome)
{
    if (!outcome.failure.isEmpty()) {
        _showSnackBar(QStringLiteral("Upload failed: ") + outcome.failure, false);
        return;
    }
    if (!outcome.failed.isEmpty()) {
        QStringList names;
        for (const FileTransfers::FailedUpload &failed : outcome.failed)
            names.append(QFileInfo(failed.file).fileName());
        _showSnackBar(QStringLiteral("Uploaded %1; %2 failed: %3")
                          .arg(uploadedFiles(outcome))
                          .arg(outcome.failed.size())
                          .arg(names.join(QStringLiteral(", "))),
                      false);
        return;
    }
    if (!outcome.uploaded.isEmpty())
        _showSnackBar(QStringLiteral("Uploaded %1 successfully").arg(uploadedFiles(outcome)));
}

// On the cloud, DriveProvider saves the file itself. On the device, the file is copied from the
// device tree, and a root that requireDeviceRoot refuses becomes a failed outcome instead of an
// exception.
QCoro::Task<Outcome> DesktopPatientsDetailsFiles::download(StorageItem item, bool openSaved)
{
    if (!m_drive) {
        Outcome gone;
        gone.failure = QStringLiteral("The storage is not available");
        co_return gone;
    }
    if (m_drive->backend() == StorageBackend::cloud)
        co_return co_await m_drive->downloadFile(this, item.name, item.path);
    // The StorageSite is built only so requireDeviceRoot can check the drive's device root before
    // anything is read from it.
    const StorageSite site{.backend = StorageBackend::device, .deviceRoot = m_drive->deviceRoot()};
    QString root;
    try {
        root = site.requireDeviceRoot();
    } catch (...) {
        Outcome refused;
        refused.failure = ::failureText(std::current_exception());
        co_return refused;
    }
    const auto open = openSaved ? DeviceFileDownload::Open::yes : DeviceFileDownload::Open::no;
    co_return co_await DeviceFileDownload::save(root, item.path, item.name, open);
}

QCoro::Task<> DesktopPatientsDetailsFiles::_downloadSingleFile(StorageItem item)
{
    if (m_downloadRunning || !m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    // The backend is read before the await, so the decision to show a failure message follows the
    // backend the download started on.
    const bool onCloud = m_drive->backend() == StorageBackend::cloud;
    m_downloadRunning = true;
    setDownloading(true, item.name);
    const Outcome outcome = co_await download(item, true);
    if (!self)
        co_return;
    // Only saved and failed are reported; any other status ends silently, and the flags below are
    // reset either way.
    if (outcome.status == Status::saved) {
        m_downloadProgress = 1;
        _showSnackBar(QStringLiteral("File downloaded successfully"));
    } else if (outcome.status == Status::failed && !onCloud) {
        // The cloud download has told its failure itself.
        _showSnackBar(QStringLiteral("Download failed: ") + outcome.failure, false);
    }
    m_downloadRunning = false;
    setDownloading(false);
}

// Downloads the selected files one after another, without opening them, and stops at the first
// failure. Progress is handled files over selected files: with 4 paths, 3 handled gives 0.75. A
// file whose save was skipped still counts as handled.
QCoro::Task<> DesktopPatientsDetailsFiles::_downloadSelected()
{
    if (m_selection.paths().isEmpty() || m_downloadRunning || !m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    const bool onCloud = m_drive->backend() == StorageBackend::cloud;
    const QStringList paths = m_selection.paths().paths();
    m_downloadRunning = true;
    setDownloading(true);
    int handled = 0;
    int saved = 0;
    std::optional<Outcome> failed;
    for (const QString &path : paths) {
        const StorageItem item = fileWithPath(path);
        m_downloadingFileName = item.name;
        showSelection();
        const Outcome outcome = co_await download(item, false);
        if (!self)
            co_return;
        if (outcome.status == Status::failed) {
            failed = outcome;
            break;
        }
        if (outcome.status == Status::saved)
            ++saved;
        ++handled;
        m_downloadProgress = qreal(handled) / paths.size();
        showSelection();
    }
    // After a failure the selection stays, so the same files can be tried again.
    if (!failed) {
        // Only files that were saved count; a skipped save dialog is none.
        if (saved > 0)
            _showSnackBar(QStringLiteral("Downloaded %1 files successfully").arg(saved));
        _clearSelection();
    } else if (!onCloud) {
        _showSnackBar(QStringLiteral("Download failed: ") + failed->failure, false);
    }
    m_downloadRunning = false;
    setDownloading(false);
}

// confirmThenDelete asks first, then runs a DeleteFile. true shows a success message and a string
// shows its failure text. No result, or a page that is gone, ends here without a reload.
QCoro::Task<> DesktopPatientsDetailsFiles::_showDeleteDialog(StorageItem item)
{
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    const QString title = QStringLiteral("Delete File?");
    // The deleting dialog is passed as a factory, so confirmThenDelete decides when it is built.
    const std::function<QWidget *()> makeDeleting = [item] { return new DeleteFile(item.name, item.path); };
    const std::optional<QVariant> result =
        co_await confirmThenDelete(this, KitStyle::files(), title, item.name, makeDeleting);
    if (!result || !self)
        co_return;
    const QVariant &deleted = *result;
    if (deleted == QVariant(true))
        _showSnackBar(QStringLiteral("File deleted successfully"));
    else if (deleted.typeId() == QMetaType::QString)
        _showSnackBar(QStringLiteral("Delete failed: ") + deleted.toString(), false);
    reload();
}

// Asks once for the whole selection, then deletes the files one by one. m_deleteRunning is set
// before the question and cleared on every exit except a destroyed page.
QCoro::Task<> DesktopPatientsDetailsFiles::_showDeleteSelectedDialog()
{
    if (m_selection.paths().isEmpty() || m_deleteRunning)
        co_return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    m_deleteRunning = true;
    const qsizetype count = m_selection.paths().size();
    auto *question = new ModernDeleteDialog(KitStyle::files(), QStringLiteral("Delete %1 Files?").arg(count),
                                            QStringLiteral("%1 selected files").arg(count),
                                            QIcon(QStringLiteral(":/view/details/icons/delete_sweep.svg")));
    auto *questionRoute = new DialogRoute(question, DialogRoute::ScrimTap::Closes);
    const QVariant confirmed = co_await navigator->push(questionRoute);
    if (!self)
        co_return;
    // Any answer except true, such as Cancel or a tap on the scrim, ends without deleting.
    if (confirmed != QVariant(true) || !m_drive) {
        m_deleteRunning = false;
        co_return;
    }

    // One file that cannot be deleted does not keep the others.
    const QStringList paths = m_selection.paths().paths();
    int deleted = 0;
    QStringList failures;
    // m_drive is checked again on each pass because it is a QPointer that can go null between the
    // awaits.
    for (const QString &path : paths) {
        if (!m_drive) {
            failures.append(QStringLiteral("The storage is not available"));
            break;
        }
        try {
            co_await m_drive->deleteFileByPath(path);
            ++deleted;
        } catch (...) {
            failures.append(::failureText(std::current_exception()));
        }
        if (!self)
            co_return;
    }
    // With 3 files of which 1 fails, this shows "2 files deleted" and then "1 failed: " with the
    // first failure's text. If all fail, only the failure message shows.
    if (deleted > 0 || failures.isEmpty())
        _showSnackBar(QStringLiteral("%1 files deleted").arg(deleted));
    if (!failures.isEmpty())
        _showSnackBar(QStringLiteral("%1 failed: %2").arg(failures.size()).arg(failures.first()), false);
    // The selection is cleared and the folder listed again even when some deletions failed.
    _clearSelection();
    reload();
    m_deleteRunning = false;
}

// A tap on the scrim does not close the rename dialog. Whatever it returns, the folder is listed
// again if the page still exists.
QCoro::Task<> DesktopPatientsDetailsFiles::_showRenameDialog(StorageItem item)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const QPointer<DesktopPatientsDetailsFiles> self(this);
    auto *dialog = new UpdateFileName(QStringLiteral("Rename File"), item.path, item.name);
    auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
    co_await navigator->push(route);
    if (self)
        reload();
}
