/*
 * Lists one local folder and keeps the rows in step with the search, the selection, the window
 * width and the arriving thumbnails. _loadFiles reads the folder off the UI thread. Each load
 * takes a generation number, and only the latest one fills m_entries and m_index and hands the
 * image paths to ThumbnailWalks. The walks' ready and failed signals update entries by path and
 * schedule a row repaint. redraw filters m_entries into m_shown, which maps row positions to entry
 * positions; every row signal carries such a position and is checked against m_shown. A folder
 * opens in place by changing m_folderPath and loading again.
 */
#include "view/local/desktop_sub_folder_files_list.h"

#include "controller/drive_provider.h"
#include "controller/page_numbers.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/responsive_watcher.h"
#include "platform/file_opener.h"
#include "utils/failure_text.h"
#include "view/local/local_bulk_actions.h"
#include "view/local/local_content_area.h"
#include "view/local/local_entry_kind.h"
#include "view/local/local_listing.h"
#include "view/local/local_logging.h"
#include "view/local/local_page_header.h"
#include "view/local/local_page_style.h"
#include "view/local/local_row_list.h"
#include "view/local/local_selection.h"
#include "view/local/local_selection_bar.h"
#include "view/local/local_selection_controls.h"
#include "view/local/local_table_header.h"
#include "view/local/local_tasks_dialog.h"
#include "view/local/thumbnail_walks.h"
#include "widgets/action_button.h"
#include "widgets/scoped_service.h"
#include "widgets/search_bar.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side in pixels of each row's tile, passed to LocalRowList.
constexpr int tileSize = 48;
// Decoded thumbnails kept for drawing; a few screens of rows.
constexpr int pictureMemory = 300;
// Positions in the buttons list below; onButtonTapped compares its button number with these, so
// both must keep the same order.
enum Button { openButton, downloadButton, deleteButton };

const QStringList buttons{QStringLiteral("open"), QStringLiteral("download"), QStringLiteral("delete")};
// The wide plan adds columns 100 and 120 wide for size and date; the compact plan has none, and
// rowOf then leaves row.columns empty.
const LocalColumns::Plan wideColumns{{100, 120}, 3};
const LocalColumns::Plan compactColumns{{}, 3};

// Titles in the order rowOf fills the wide columns: size, then date.
QStringList wideTitles()
{
    return {QStringLiteral("Size"), QStringLiteral("Modified")};
}

} // namespace

DesktopSubFolderFilesList::DesktopSubFolderFilesList(QWidget *parent)
    : QWidget(parent)
    , m_pictures(pictureMemory)
    , m_selection(new LocalSelection(this))
    , m_actions(new LocalBulkActions(this, m_selection, {QStringLiteral("items"), QStringLiteral("files")}))
    , m_walks(new ThumbnailWalks(this))
    , m_redraw(new DeferredRefresh(this, [this] { redraw(); }))
    , m_repaint(new DeferredRefresh(this, [this] { m_rows->refresh(); }))
    , m_width(new ResponsiveWatcher(this, compactBelow))
    , m_upload(new ActionButton(QStringLiteral("Upload"), LocalPageStyle::icon(QStringLiteral("upload")),
                                {LocalPageStyle::accent, Qt::transparent, Qt::white}, {}))
    , m_header(new LocalPageHeader(QStringLiteral("folder_open"), m_upload))
    , m_search(new SearchBar)
    , m_bar(new LocalSelectionBar)
    , m_tableHeader(new LocalTableHeader(wideColumns, wideTitles()))
    , m_rows(new LocalRowList(wideColumns, buttons, tileSize))
    , m_content(new LocalContentArea(QStringLiteral("Loading files..."), m_rows))
{
    // Without a DriveProvider the page still builds: m_drive stays null, the folder path stays
    // empty, and each use of m_drive below is guarded.
    try {
        m_drive = &scopedService<DriveProvider>();
        m_folderPath = m_drive->offlineFolderPath();
    } catch (...) {
        qCDebug(lcLocal).noquote() << "The local files page has no storage:" << failureText(std::current_exception());
    }
    m_search->setHint(QStringLiteral("Search files and folders..."));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(LocalPageStyle::pagePadding, LocalPageStyle::pagePadding, LocalPageStyle::pagePadding, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(20);
    column->addWidget(m_search);
    column->addSpacing(16);
    column->addWidget(m_bar);
    column->addWidget(m_tableHeader);
    column->addSpacing(8);
    column->addWidget(m_content, 1);

    connect(m_header, &LocalPageHeader::backTapped, this, [this] {
        if (m_drive)
            m_drive->updatePage(PageNumber::localFolders);
    });
    connect(m_header, &LocalPageHeader::taskChipTapped, this, &DesktopSubFolderFilesList::_showTasksPanel);
    connect(m_upload, &QAbstractButton::clicked, this, [this] { (void)m_actions->uploadInto(m_folderPath); });
    connect(m_search, &SearchBar::textChanged, this, [this](const QString &text) {
        m_query = text;
        redraw();
    });
    connect(m_selection, &LocalSelection::changed, this, &DesktopSubFolderFilesList::showSelection);
    // A callback rather than a list, so the controls get the paths shown at the moment they ask.
    controls().connect(this, [this] { return shownPaths(); });
    connect(m_rows, &LocalRowList::rowTapped, this, &DesktopSubFolderFilesList::onRowTapped);
    connect(m_rows, &LocalRowList::checkTapped, this, &DesktopSubFolderFilesList::toggleRow);
    // A long press toggles the row just as its check box does.
    connect(m_rows, &LocalRowList::longPressed, this, &DesktopSubFolderFilesList::toggleRow);
    connect(m_rows, &LocalRowList::buttonTapped, this, &DesktopSubFolderFilesList::onButtonTapped);
    // Both a refresh and a deletion list the folder again rather than editing m_entries.
    connect(m_rows, &LocalRowList::refreshRequested, this, [this] { (void)_loadFiles(); });
    connect(m_actions, &LocalBulkActions::deleted, this, [this] { (void)_loadFiles(); });
    connect(m_walks, &ThumbnailWalks::ready, this, &DesktopSubFolderFilesList::onThumbnail);
    connect(m_walks, &ThumbnailWalks::failed, this, &DesktopSubFolderFilesList::onNoThumbnail);
    connect(m_width, &ResponsiveWatcher::narrowChanged, this, &DesktopSubFolderFilesList::applyCompact);
    if (m_drive)
        m_redraw->listen(m_drive);

    // The width is applied before the first redraw, so the first rows get the right columns.
    applyCompact(m_width->isNarrow());
    redraw();
    (void)_loadFiles();
}

DesktopSubFolderFilesList::~DesktopSubFolderFilesList() = default;

QCoro::Task<> DesktopSubFolderFilesList::_loadFiles()
{
    // With loads 1 and 2 in flight, load 1 is dropped whenever it returns, because
    // m_loadGeneration is already 2.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    redraw();
    const QPointer<DesktopSubFolderFilesList> self(this);
    // Copied, because openEntry may change m_folderPath during the listing, and the walk below
    // must use the folder that was actually listed.
    const QString folder = m_folderPath;
    std::optional<QList<FileItem>> found = co_await localListing::filesOffThread(folder);
    // A newer load decides what is shown.
    if (!self || generation != m_loadGeneration)
        co_return;
    m_loading = false;
    // A failed listing keeps the previous entries and only ends the loading state.
    if (!found) {
        redraw();
        emit loadEnded();
        co_return;
    }
    m_entries = std::move(*found);
    // m_index is rebuilt with m_entries, so thumbnails for paths that are no longer listed find no
    // entry in onThumbnail.
    m_index.clear();
    // This listing tries every picture again.
    m_noThumbnail.clear();
    QStringList images;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_index.insert(m_entries[i].path, i);
        if (m_entries[i].isImage())
            images.append(m_entries[i].path);
    }
    redraw();
    // Thumbnails are requested only after the rows are drawn, so image tiles first show the
    // waiting look.
    m_walks->walk(folder, images);
    emit loadEnded();
}

QList<qsizetype> DesktopSubFolderFilesList::_filteredFiles() const
{
    // An empty query keeps every entry; the query "Scan" matches "scan_01.JPG" because both sides
    // are lower-cased.
    const QString query = m_query.toLower();
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (query.isEmpty() || m_entries[i].name.toLower().contains(query))
            shown.append(i);
    }
    return shown;
}

void DesktopSubFolderFilesList::onThumbnail(const QString &path, const QByteArray &bytes)
{
    // The entry of that path in the list shown now, if it is still listed.
    const auto at = m_index.constFind(path);
    // Results for a path from an earlier listing or another folder are ignored.
    if (at == m_index.cend())
        return;
    m_entries[*at].thumbnail = bytes;
    // Goes through m_repaint, which refreshes only the rows; the filter and the counts stay as
    // they are.
    m_repaint->schedule();
}

void DesktopSubFolderFilesList::onNoThumbnail(const QString &path)
{
    if (!m_index.contains(path))
        return;
    m_noThumbnail.insert(path);
    m_repaint->schedule();
}

void DesktopSubFolderFilesList::redraw()
{
    m_shown = _filteredFiles();
    // Counts come from all loaded entries, not the filtered ones, so a search does not change the
    // header numbers.
    const qsizetype folders = std::count_if(m_entries.cbegin(), m_entries.cend(),
                                            [](const FileItem &entry) { return entry.isDirectory; });
    m_header->setTitle(QFileInfo(m_folderPath).fileName());
    m_header->setCounts(QStringLiteral("%1 items \u2022 %2 folders \u2022 %3 files")
                            .arg(m_entries.size())
                            .arg(folders)
                            .arg(m_entries.size() - folders));
    // The selection controls are updated before the early returns, so they match m_shown even
    // while loading or empty.
    showSelection();
    if (m_loading) {
        m_content->showLoading();
        return;
    }
    if (m_shown.isEmpty()) {
        // The hint depends on whether a search is active.
        m_content->showEmpty(QStringLiteral("No files found"), m_query.isEmpty()
                                                                   ? QStringLiteral("Upload files to get started")
                                                                   : QStringLiteral("Try a different search term"));
        return;
    }
    // One timestamp is shared by all rows, so the dates formatted against it agree from row to
    // row.
    const QDateTime now = QDateTime::currentDateTime();
    // setRows gets a count and a builder; the builder maps a row index through m_shown to its
    // entry.
    m_rows->setRows(int(m_shown.size()), [this, now](int index) { return rowOf(m_entries.at(m_shown.at(index)), now); });
    m_content->showRows();
}

LocalRow DesktopSubFolderFilesList::rowOf(const FileItem &entry, const QDateTime &now)
{
    LocalRow row{entry.path, entry.name};
    if (!entry.isDirectory)
        row.detail = entry.extension().toUpper();
    if (!m_compact)
        row.columns = {entry.formattedSize(), entry.formattedDate(now)};
    const LocalEntryKind kind = localEntryKind(entry);
    row.tile.color = localEntryColor(kind);
    if (entry.isImage())
        row.tile.picture = pictureOf(entry);
    // Tile choice: the decoded picture; otherwise waiting while an image may still get a
    // thumbnail; otherwise the kind's icon. An image whose walk failed therefore shows a symbol.
    if (!row.tile.picture.isNull()) {
        row.tile.look = LocalRowTile::Look::picture;
    } else if (entry.isImage() && !m_noThumbnail.contains(entry.path)) {
        row.tile.look = LocalRowTile::Look::waiting;
    } else {
        row.tile.look = LocalRowTile::Look::symbol;
        row.tile.icon = localEntryIcon(kind);
    }
    row.selected = m_selection->contains(entry.path);
    return row;
}

QImage DesktopSubFolderFilesList::pictureOf(const FileItem &entry)
{
    if (!entry.thumbnail)
        return {};
    // A cache hit avoids decoding again. Each insert costs 1, so the cache holds at most
    // pictureMemory pictures and evicts the least recently used.
    if (const QImage *decoded = m_pictures.object(entry.path))
        return *decoded;
    // Thumbnails are decoded as JPEG; bytes that fail to decode give a null image, and the tile
    // shows the waiting look.
    auto *decoded = new QImage(QImage::fromData(*entry.thumbnail, "JPEG"));
    // The copy is taken before insert, because once inserted the pointer belongs to the cache,
    // which may delete it.
    const QImage picture = *decoded;
    m_pictures.insert(entry.path, decoded);
    return picture;
}

void DesktopSubFolderFilesList::showSelection()
{
    controls().show(m_shown.size());
}

LocalSelectionControls DesktopSubFolderFilesList::controls() const
{
    return {m_selection, m_actions, m_bar, m_tableHeader, m_rows};
}

void DesktopSubFolderFilesList::applyCompact(bool compact)
{
    m_compact = compact;
    m_header->setCompact(compact);
    m_bar->setCompact(compact);
    // In compact mode the table header gets the compact plan and no titles, matching the rows.
    m_tableHeader->setColumns(compact ? compactColumns : wideColumns, compact ? QStringList() : wideTitles(), !compact);
    m_rows->setColumns(compact ? compactColumns : wideColumns);
}

QStringList DesktopSubFolderFilesList::shownPaths() const
{
    QStringList paths;
    for (const qsizetype index : m_shown)
        paths.append(m_entries.at(index).path);
    return paths;
}

void DesktopSubFolderFilesList::toggleRow(int index)
{
    // Out-of-range indexes are ignored, such as those from rows built before a reload.
    if (index >= 0 && index < m_shown.size())
        m_selection->toggle(m_entries.at(m_shown.at(index)).path);
}

void DesktopSubFolderFilesList::onRowTapped(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    // In selection mode a tap selects the row instead of opening it.
    if (m_selection->isSelectionMode()) {
        toggleRow(index);
        return;
    }
    openEntry(m_entries.at(m_shown.at(index)).path);
}

void DesktopSubFolderFilesList::openEntry(const QString &path)
{
    // Only paths in the current listing open; any other path is ignored.
    const auto at = m_index.constFind(path);
    if (at == m_index.cend())
        return;
    if (!m_entries.at(*at).isDirectory) {
        _openFile(path);
        return;
    }
    // In place: the selection, the search and the thumbnails stay.
    m_folderPath = path;
    if (m_drive)
        m_drive->setOfflineFolderPath(path);
    m_walks->showFolder(path);
    (void)_loadFiles();
}

void DesktopSubFolderFilesList::_openFile(const QString &path)
{
    try {
        // A false result is only logged; nothing is shown to the user.
        if (!scopedService<FileOpener>().open(path))
            qCDebug(lcLocal).noquote() << "No application opened" << path;
    } catch (...) {
        qCDebug(lcLocal).noquote() << "No file opener:" << failureText(std::current_exception());
    }
}

void DesktopSubFolderFilesList::onButtonTapped(int index, int button)
{
    if (index < 0 || index >= m_shown.size())
        return;
    const QString path = m_entries.at(m_shown.at(index)).path;
    // Open acts on the tapped file alone; download and delete hand the tapped path to the bulk
    // actions.
    if (button == openButton)
        _openFile(path);
    else if (button == downloadButton)
        (void)m_actions->downloadSelected(path);
    else if (button == deleteButton)
        (void)m_actions->deleteSelected(path);
}

void DesktopSubFolderFilesList::_showTasksPanel()
{
    // Nothing opens when the page is not inside a navigator.
    if (Navigator *navigator = Navigator::of(this))
        (void)navigator->push(LocalTasksDialog::route());
}
