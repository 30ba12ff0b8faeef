/*
 * Shows one record's sub-folders, with a stack of rows, shimmer and an empty state like the files
 * page but with no search or bulk delete. refresh lists again when ListedFolder calls the listing
 * stale and the drive is on the record-folders page. A tapped row opens that folder's files page
 * through DriveProvider. Create, rename and delete run dialogs and then await reload. The bulk
 * download picks a target folder and writes the selected folders one at a time, settling each name
 * clash and asking about differing files through dialogs.
 */
#include "view/details/desktop_patients_details_folder.h"

#include "controller/drive_provider.h"
#include "controller/local_folder_names.h"
#include "controller/page_numbers.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "platform/file_dialogs.h"
#include "utils/failure_text.h"
#include "utils/path_text.h"
#include "view/details/confirmed_delete.h"
#include "view/details/create_folder.h"
#include "view/details/delete_folder.h"
#include "view/details/details_logging.h"
#include "view/details/differing_files_dialog.h"
#include "view/details/download_progress_card.h"
#include "view/details/folder_clash_dialog.h"
#include "view/details/folder_empty_state.h"
#include "view/details/folder_list_model.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_page_header.h"
#include "view/details/folder_selection_bar.h"
#include "view/details/folder_shimmer_rows.h"
#include "view/details/folder_table_header.h"
#include "view/details/kit/hover_icon_button.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/selection_button.h"
#include "view/details/modern_folder_card.h"
#include "view/details/page_fade_in.h"
#include "widgets/scoped_service.h"
#include "widgets/snack_bar.h"
#include "widgets/table_margins.h"

#include <QIcon>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {


// Logs what an unawaited listing ended with.
} // namespace

DesktopPatientsDetailsFolder::DesktopPatientsDetailsFolder(QWidget *parent)
    : QWidget(parent)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_model(new FolderListModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(contentMargins);
    column->setSpacing(0);

    m_header = new FolderPageHeader(KitStyle::folders(), QStringLiteral("Patient Folder"),
                                    QIcon(QStringLiteral(":/view/details/icons/create_new_folder.svg")),
                                    QStringLiteral("New Folder"), this);
    column->addWidget(m_header);
    column->addSpacing(24);

    m_selectionBar = new FolderSelectionBar(KitStyle::folders(), false, QStringLiteral("Deselect All"), this);
    column->addWidget(m_selectionBar);
    m_progress = new DownloadProgressCard({.fill = KitColors::ink, .track = KitColors::slate100}, this);
    column->addWidget(m_progress);
    column->addSpacing(8);

    m_tableHeader = new FolderTableHeader(this);
    column->addWidget(m_tableHeader);

    m_content = new QStackedWidget(this);
    m_list = new FolderListView(m_model, m_content);
    const auto boxOf = [](const QRect &item) { return ModernFolderCard::geometry(item).box; };
    // Six placeholder rows at the folder card's pitch, with boxes taken from ModernFolderCard's
    // geometry.
    m_shimmer = new FolderShimmerRows({.count = 6,
                                       .pitch = ModernFolderCard::rowHeight + ModernFolderCard::rowGap,
                                       .boxOf = boxOf,
                                       .radius = 16},
                                      m_content);
    m_empty = new FolderEmptyState(m_content);
    // The empty-state text is set once here, because this page has no search to change it.
    m_empty->setContent(QIcon(QStringLiteral(":/view/details/icons/folder_off.svg")), QStringLiteral("No Folders Found"),
                        QStringLiteral("Create a new folder to get started"));
    m_content->addWidget(m_list);
    m_content->addWidget(m_shimmer);
    m_content->addWidget(m_empty);
    column->addWidget(m_content, 1);

    followScrollBarRoom(m_list, m_tableHeader, [header = m_tableHeader](int room) { header->setRightInset(room); });

    connect(m_header->backButton(), &QAbstractButton::clicked, this, &DesktopPatientsDetailsFolder::goBack);
    connect(m_header->actionButton(), &QAbstractButton::clicked, this, [this] { (void)_createFolder(); });
    connect(m_selectionBar->downloadButton(), &QAbstractButton::clicked, this, [this] { (void)_downloadSelected(); });
    // Select all uses the whole folder list, since nothing here is filtered.
    connect(m_selectionBar->selectAllButton(), &QAbstractButton::clicked, this, [this] { _selectAll(folders()); });
    connect(m_selectionBar->cancelButton(), &QAbstractButton::clicked, this,
            &DesktopPatientsDetailsFolder::_clearSelection);
    connect(m_tableHeader, &FolderTableHeader::selectAllTapped, this, [this] { _selectAll(folders()); });

    connect(m_list, &FolderListView::tapped, this, &DesktopPatientsDetailsFolder::openRow);
    const auto toggleRow = [this](int row) { _toggleSelection(m_model->folderAt(row).path); };
    connect(m_list, &FolderListView::longPressed, this, toggleRow);
    connect(m_list, &FolderListView::checkboxTapped, this, toggleRow);
    connect(m_list, &FolderListView::editTapped, this, [this](int row) { (void)_renameFolder(m_model->folderAt(row)); });
    connect(m_list, &FolderListView::deleteTapped, this, [this](int row) { (void)_deleteFolder(m_model->folderAt(row)); });

    // If scopedService throws, m_drive stays null; refresh then shows only the empty state, and
    // the actions do nothing.
    try {
        m_drive = &scopedService<DriveProvider>();
        m_refresh->listen(m_drive);
    } catch (...) {
        qCDebug(lcDetails).noquote() << "The folders page has no storage:" << ::failureText(std::current_exception());
    }
    fadeInPage(this, fadeInMs);
    refresh();
    // The listing starts once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        if (!m_drive)
            return;
        listRecord();
        refresh();
    });
}

DesktopPatientsDetailsFolder::~DesktopPatientsDetailsFolder() = default;

void DesktopPatientsDetailsFolder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitMarginsToTable(this, contentMargins, m_tableHeader->wholeWidth(), m_list);
}

QList<StorageFolder> DesktopPatientsDetailsFolder::folders() const
{
    if (!m_drive || !m_drive->folderList())
        return {};
    return *m_drive->folderList();
}

DesktopPatientsDetailsFolder::Content DesktopPatientsDetailsFolder::content() const
{
    if (m_drive && m_drive->isLoading())
        return Content::placeholders;
    return m_model->rowCount() > 0 ? Content::rows : Content::empty;
}

void DesktopPatientsDetailsFolder::refresh()
{
    // Without a drive there is nothing to list, so the empty state shows and the selection is not
    // redrawn.
    if (!m_drive) {
        m_content->setCurrentWidget(m_empty);
        return;
    }
    DriveProvider &drive = *m_drive;
    if (m_listed.isStale(drive) && drive.currentPage() == PageNumber::recordFolders)
        listRecord();
    m_header->setRecordName(drive.fileName());
    // The model's lookups get the drive's backend and device root before the folders are set.
    m_model->lookups().setSource(drive.backend(), drive.deviceRoot());
    m_model->setFolders(folders());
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
    showSelection();
}

void DesktopPatientsDetailsFolder::listRecord()
{
    // m_listed.note gives the record to list and is what isStale later checks against; the listing
    // is not awaited and reaches the page through the drive's change.
    const QString record = m_listed.note(*m_drive);
    (void)logged(m_drive->folderInPatientsDesktop(record), lcDetails, QStringLiteral("Listing the folders"));
}

void DesktopPatientsDetailsFolder::showSelection()
{
    const qsizetype listed = m_model->rowCount();
    m_model->setSelection(m_selection.paths());
    m_list->setSelecting(m_selection.isSelectionMode());
    m_selectionBar->setCounts(m_selection.paths().size(), listed);
    m_selectionBar->setShown(m_selection.isSelectionMode());
    m_tableHeader->setState(m_selection.headerState(listed));
    m_progress->setVisible(m_isDownloading);
    m_progress->setProgress(m_downloadProgress);
}

void DesktopPatientsDetailsFolder::_toggleSelection(const QString &path)
{
    m_selection.toggle(path);
    showSelection();
}

void DesktopPatientsDetailsFolder::_selectAll(const QList<StorageFolder> &folders)
{
    QStringList paths;
    for (const StorageFolder &folder : folders)
        paths.append(folder.path);
    m_selection.toggleAll(paths);
    showSelection();
}

void DesktopPatientsDetailsFolder::_clearSelection()
{
    m_selection.clear();
    showSelection();
}

// Outside selection mode, a tap moves the drive to the folder-files page with the folder's path as
// its id.
void DesktopPatientsDetailsFolder::openRow(int row)
{
    const StorageFolder folder = m_model->folderAt(row);
    if (m_selection.isSelectionMode()) {
        _toggleSelection(folder.path);
        return;
    }
    if (m_drive)
        m_drive->updatePage(PageNumber::folderFiles, folder.path, folder.name);
}

// Returns to the home page, passing the drive's fileId and fileName to both updatePage and
// updateFolderFiles.
void DesktopPatientsDetailsFolder::goBack()
{
    if (!m_drive)
        return;
    const QString fileId = m_drive->fileId();
    const QString fileName = m_drive->fileName();
    m_drive->updatePage(PageNumber::home, fileId, fileName);
    m_drive->updateFolderFiles(fileId, fileName);
}

void DesktopPatientsDetailsFolder::_showSnackBar(const QString &text, bool isSuccess)
{
    SnackBar::show(this, text, isSuccess ? SnackBar::Kind::success : SnackBar::Kind::failure);
}

// Names already used by the listed folders, leaving out the one at `except`. When "Scans" at path
// p is renamed, takenNames(p) leaves "Scans" out, so keeping its own name is not a clash.
QStringList DesktopPatientsDetailsFolder::takenNames(const QString &except) const
{
    QStringList names;
    for (const StorageFolder &folder : folders()) {
        if (folder.path != except)
            names.append(folder.name);
    }
    return names;
}

// Unlike listRecord, this awaits the listing and only then asks the model to reread its looks, and
// only if the page still exists.
QCoro::Task<> DesktopPatientsDetailsFolder::reload()
{
    if (!m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    const QString record = m_drive->fileId();
    co_await m_drive->folderInPatientsDesktop(record);
    if (self)
        m_model->rereadLooks();
}

// The dialog learns the names already in use before it is shown. The folder is listed again after
// any answer, including Cancel; only a true result shows the success message.
QCoro::Task<> DesktopPatientsDetailsFolder::_createFolder()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    auto *dialog = new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, m_drive->fileId());
    dialog->setTakenNames(takenNames());
    auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
    const QVariant result = co_await navigator->push(route);
    if (!self)
        co_return;
    if (result.toBool())
        _showSnackBar(QStringLiteral("Folder created successfully"));
    co_await reload();
}

QCoro::Task<> DesktopPatientsDetailsFolder::_renameFolder(StorageFolder folder)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    auto *dialog = new CreateFolder(QStringLiteral("Edit Folder Details"), FolderType::Update, folder.path, folder.name);
    dialog->setTakenNames(takenNames(folder.path));
    auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
    co_await navigator->push(route);
    if (!self)
        co_return;
    co_await reload();
}

// DeleteFolder gets the folder's name as its title. No result, or a page that is gone, ends here.
// A true result shows the success message before reloading, and failures are shown by the dialog
// itself.
QCoro::Task<> DesktopPatientsDetailsFolder::_deleteFolder(StorageFolder folder)
{
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    const QString title = QStringLiteral("Delete Folder?");
    const std::function<QWidget *()> makeDeleting = [folder] {
        return new DeleteFolder(folder.name, folder.path, folder.name);
    };
    const std::optional<QVariant> deleted =
        co_await confirmThenDelete(this, KitStyle::folders(), title, folder.name, makeDeleting);
    if (!deleted || !self)
        co_return;
    if (deleted->toBool())
        _showSnackBar(QStringLiteral("Folder deleted successfully"));
    co_await reload();
}

// Gives the local name to write the folder under. A free name comes back unchanged. A missing
// navigator, a dismissed dialog or a page that is gone gives nullopt, which stops the download.
// Merge keeps the name. Any other answer takes LocalFolderNames::nextFree, which avoids the names
// in reserved.
QCoro::Task<std::optional<QString>> DesktopPatientsDetailsFolder::settleClash(QString name, QString target,
                                                                             QStringList reserved)
{
    // The disk says whether the name is taken: on one that ignores letter
    // case a folder this download wrote under another spelling takes it too.
    if (!LocalFolderNames::holdsFolder(target, name))
        co_return name;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return std::nullopt;
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    auto *route = new DialogRoute(new FolderClashDialog(name), DialogRoute::ScrimTap::Closes);
    const QVariant answer = co_await navigator->push(route);
    if (!self || !answer.isValid())
        co_return std::nullopt;
    if (answer.toInt() == int(FolderClashDialog::Answer::merge))
        co_return name;
    co_return LocalFolderNames::nextFree(target, name, reserved);
}

// Takes the page as a QPointer, because the download calls it through a callback that can outlive
// the page. No navigator, a page that is gone or a dismissed dialog all answer cancel.
QCoro::Task<DifferingFiles> DesktopPatientsDetailsFolder::askAboutDifferingFiles(
    QPointer<DesktopPatientsDetailsFolder> page, QString folderName, QStringList files)
{
    Navigator *navigator = page ? Navigator::of(page) : nullptr;
    if (!navigator)
        co_return DifferingFiles::cancel;
    auto *route = new DialogRoute(new DifferingFilesDialog(folderName, files), DialogRoute::ScrimTap::Closes);
    const QVariant answer = co_await navigator->push(route);
    if (!page || !answer.isValid())
        co_return DifferingFiles::cancel;
    co_return answer.toInt() == int(DifferingFilesDialog::Answer::replace) ? DifferingFiles::replace
                                                                          : DifferingFiles::keep;
}

// Asks for a target folder, then writes the selected folders into it one by one. If chooseFolder
// throws, a failure message shows. A cancelled choice, a nullopt target, ends silently.
QCoro::Task<> DesktopPatientsDetailsFolder::_downloadSelected()
{
    // One download at a time; none without a selection.
    if (m_selection.paths().isEmpty() || m_downloadRunning || !m_drive)
        co_return;
    const QPointer<DesktopPatientsDetailsFolder> self(this);
    m_downloadRunning = true;
    std::optional<QString> target;
    try {
        FileDialogs &dialogs = scopedService<FileDialogs>();
        const QString confirm = QStringLiteral("Download Here");
        target = co_await dialogs.chooseFolder(confirm);
    } catch (...) {
        const QString failure = ::failureText(std::current_exception());
        if (!self)
            co_return;
        m_downloadRunning = false;
        _showSnackBar(QStringLiteral("Download failed: ") + failure, false);
        co_return;
    }
    if (!self)
        co_return;
    if (!target || !m_drive) {
        m_downloadRunning = false;
        co_return;
    }

    const QStringList paths = m_selection.paths().paths();
    // A numbered copy never takes the name another selected folder arrives
    // under.
    QStringList reserved;
    // reserved starts with every selected folder's own last segment; each settled local name is
    // appended later.
    for (const QString &path : paths)
        reserved.append(pathText::lastSegment(path));
    QString failure;
    int done = 0;
    // Folder by folder, each asked about once the ones before it are
    // written, so the disk answers for them too.
    for (const QString &path : paths) {
        const QString name = pathText::lastSegment(path);
        const std::optional<QString> localName = co_await settleClash(name, *target, reserved);
        if (!self)
            co_return;
        if (!localName || !m_drive)
            break;
        reserved.append(*localName);
        // The progress card appears only once the first name is settled, so a question cancelled
        // at the start shows no card.
        if (!m_isDownloading) {
            m_isDownloading = true;
            m_downloadProgress = 0;
            showSelection();
        }
        // The callback copies self and localName by value, because downloadFolder can call it
        // after this loop step has moved on.
        const DifferingFilesQuestion ask = [self, localName](QStringList files) {
            return askAboutDifferingFiles(self, *localName, std::move(files));
        };
        bool written = false;
        try {
            written = co_await m_drive->downloadFolder(path, *target, *localName, ask);
        } catch (...) {
            failure = ::failureText(std::current_exception());
        }
        if (!self)
            co_return;
        // A drive that disappears during the await counts as a failure even though no exception
        // was thrown.
        if (failure.isEmpty() && !m_drive)
            failure = QStringLiteral("The storage is not available");
        // A false result with no failure text, such as a cancelled question about differing files,
        // stops the loop and shows no message.
        if (!failure.isEmpty() || !written)
            break;
        ++done;
        // With 4 folders, 2 written give 0.5.
        m_downloadProgress = qreal(done) / paths.size();
        showSelection();
    }
    // A cancelled question ends the download without a word.
    if (done == paths.size()) {
        // Only a complete run clears the selection; a partial one keeps it for another try.
        _showSnackBar(QStringLiteral("Downloaded %1 items successfully").arg(paths.size()));
        _clearSelection();
    } else if (!failure.isEmpty()) {
        _showSnackBar(QStringLiteral("Download failed: ") + failure, false);
    }
    // Both flags are reset and the card is hidden whether the run finished, failed or was
    // cancelled.
    m_isDownloading = false;
    m_downloadRunning = false;
    showSelection();
}
