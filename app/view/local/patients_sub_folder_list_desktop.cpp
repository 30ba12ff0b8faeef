/*
 * Builds the folders page and runs it. A load lists the record folder off the UI thread into
 * m_folders, and redraw filters that list by the search text into m_shown and fills the rows.
 * LocalSelectionControls ties the selection bar, table header and rows to the selection. Row
 * indexes from LocalRowList refer to m_shown, so each handler checks them against it. Loads are
 * numbered and only the latest may store its result. A tap opens a folder on the local files page
 * unless selection mode is on, in which case it toggles the row.
 */
#include "view/local/patients_sub_folder_list_desktop.h"

#include "controller/drive_provider.h"
#include "controller/page_numbers.h"
#include "framework/deferred_refresh.h"
#include "framework/navigator.h"
#include "utils/failure_text.h"
#include "view/local/local_bulk_actions.h"
#include "view/local/local_content_area.h"
#include "view/local/local_listing.h"
#include "view/local/local_logging.h"
#include "view/local/local_page_header.h"
#include "view/local/local_page_style.h"
#include "view/local/local_row_list.h"
#include "view/local/local_selection.h"
#include "view/local/local_selection_bar.h"
#include "view/local/local_selection_controls.h"
#include "view/local/local_table_header.h"
#include "view/tasks/tasks_panel_dialog.h"
#include "widgets/scoped_service.h"
#include "widgets/search_bar.h"
#include "widgets/table_margins.h"

#include <QVBoxLayout>


namespace {

// Indexes of the row buttons, in the order the row list receives them: download first, then
// delete.
enum Button { downloadButton, deleteButton };

const LocalColumns::Plan columns{{110, 130}, 2};

const QMargins margins(LocalPageStyle::pagePadding, LocalPageStyle::pagePadding,
                       PatientsSubFolderListDesktop::rightMargin, 0);

} // namespace

PatientsSubFolderListDesktop::PatientsSubFolderListDesktop(QWidget *parent)
    : QWidget(parent)
    , m_selection(new LocalSelection(this))
    , m_actions(new LocalBulkActions(this, m_selection, {QStringLiteral("folders"), QStringLiteral("folders")}))
    , m_redraw(new DeferredRefresh(this, [this] { redraw(); }))
    , m_header(new LocalPageHeader(QStringLiteral("folder")))
    , m_search(new SearchBar)
    , m_bar(new LocalSelectionBar)
    , m_tableHeader(new LocalTableHeader(columns, {QStringLiteral("Items"), QStringLiteral("Modified")}))
    , m_rows(new LocalRowList(columns, {QStringLiteral("download"), QStringLiteral("delete")}, 44))
    , m_content(new LocalContentArea(QStringLiteral("Loading folders..."), m_rows))
{
    // Without a DriveProvider the folder path stays empty, and going back, opening a folder and
    // following drive changes are left out.
    try {
        m_drive = &scopedService<DriveProvider>();
        m_folderPath = m_drive->offlinePatientPath();
    } catch (...) {
        qCDebug(lcLocal).noquote() << "The local folders page has no storage:" << failureText(std::current_exception());
    }
    m_header->setTitle(QStringLiteral("Folders"));
    m_search->setHint(QStringLiteral("Search folders..."));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(margins);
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
            m_drive->updatePage(PageNumber::home);
    });
    connect(m_header, &LocalPageHeader::taskChipTapped, this, &PatientsSubFolderListDesktop::_showTasksPanel);
    connect(m_search, &SearchBar::textChanged, this, [this](const QString &text) {
        m_query = text;
        redraw();
    });
    connect(m_selection, &LocalSelection::changed, this, &PatientsSubFolderListDesktop::onSelectionChanged);
    // A function is passed instead of a list, so Select All and the header box act on the rows
    // shown at tap time.
    controls().connect(this, [this] { return shownPaths(); });
    connect(m_rows, &LocalRowList::rowTapped, this, &PatientsSubFolderListDesktop::onRowTapped);
    connect(m_rows, &LocalRowList::checkTapped, this, &PatientsSubFolderListDesktop::toggleRow);
    // A long press toggles the row, the same as its check box.
    connect(m_rows, &LocalRowList::longPressed, this, &PatientsSubFolderListDesktop::toggleRow);
    connect(m_rows, &LocalRowList::buttonTapped, this, &PatientsSubFolderListDesktop::onButtonTapped);
    connect(m_rows, &LocalRowList::refreshRequested, this, [this] { (void)_loadFolders(); });
    // After a delete the list is read from disk again.
    connect(m_actions, &LocalBulkActions::deleted, this, [this] { (void)_loadFolders(); });
    // Drive changes reach redraw through m_redraw.
    if (m_drive)
        m_redraw->listen(m_drive);

    redraw();
    (void)_loadFolders();
}

PatientsSubFolderListDesktop::~PatientsSubFolderListDesktop() = default;

void PatientsSubFolderListDesktop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitMargins();
}

void PatientsSubFolderListDesktop::fitMargins()
{
    // Every loaded name counts, so the rows keep their width while a search
    // narrows the list.
    QStringList names;
    for (const FolderItem &folder : std::as_const(m_folders))
        names.append(folder.name);
    fitMarginsToTable(this, margins, m_rows->widthShowingWhole(names), m_rows);
}

QCoro::Task<> PatientsSubFolderListDesktop::_loadFolders()
{
    // Each call takes a new number, and after the await a result whose number is no longer the
    // latest is dropped. If loads 1 and 2 overlap and load 1 ends last, its list is thrown away.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    redraw();
    // The page may be destroyed during the await; the QPointer is null then and the coroutine
    // stops without touching members.
    const QPointer<PatientsSubFolderListDesktop> self(this);
    std::optional<QList<FolderItem>> found = co_await localListing::foldersOffThread(m_folderPath);
    // A newer load decides what is shown.
    if (!self || generation != m_loadGeneration)
        co_return;
    // With no result, the folders from before are kept, but the loading state still ends.
    if (found) {
        m_folders = std::move(*found);
        fitMargins();
    }
    m_loading = false;
    redraw();
    // Only the latest load emits this, after the page shows its outcome.
    emit loadEnded();
}

QList<FolderItem> PatientsSubFolderListDesktop::_filteredFolders() const
{
    // An empty query returns every folder unchanged.
    if (m_query.isEmpty())
        return m_folders;
    // Both sides are lower-cased, so "ab" matches a folder named "Lab-A".
    const QString query = m_query.toLower();
    QList<FolderItem> shown;
    for (const FolderItem &folder : m_folders) {
        if (folder.name.toLower().contains(query))
            shown.append(folder);
    }
    return shown;
}

void PatientsSubFolderListDesktop::redraw()
{
    m_shown = _filteredFolders();
    m_header->setCounts(QStringLiteral("%1 folders").arg(m_folders.size()));
    // Runs before the loading check so the selection bar and header box are current even while
    // loading.
    onSelectionChanged();
    if (m_loading) {
        m_content->showLoading();
        return;
    }
    if (m_shown.isEmpty()) {
        // The hint tells the two cases apart: with no query the folder has nothing in it, and with
        // a query nothing matched.
        m_content->showEmpty(QStringLiteral("No folders found"), m_query.isEmpty()
                                                                     ? QStringLiteral("Create a folder to get started")
                                                                     : QStringLiteral("Try a different search term"));
        return;
    }
    // One moment for all rows, so each row's age is measured from the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // The row list asks for each row by index, and the lambda reads m_shown at that call.
    m_rows->setRows(int(m_shown.size()), [this, now](int index) {
        const FolderItem &folder = m_shown.at(index);
        LocalRow row{folder.path, folder.name};
        row.columns = {QStringLiteral("%1 items").arg(folder.itemCount), folder.formattedDate(now)};
        row.tile = {LocalRowTile::Look::symbol, QStringLiteral("folder"), LocalPageStyle::accent, {}};
        row.selected = m_selection->contains(folder.path);
        return row;
    });
    m_content->showRows();
}

void PatientsSubFolderListDesktop::onSelectionChanged()
{
    // The header box is ticked against the number of shown rows, not of all loaded folders.
    controls().show(m_shown.size());
}

LocalSelectionControls PatientsSubFolderListDesktop::controls() const
{
    return {m_selection, m_actions, m_bar, m_tableHeader, m_rows};
}

QStringList PatientsSubFolderListDesktop::shownPaths() const
{
    QStringList paths;
    for (const FolderItem &folder : m_shown)
        paths.append(folder.path);
    return paths;
}

void PatientsSubFolderListDesktop::toggleRow(int index)
{
    // Indexes outside m_shown are ignored.
    if (index >= 0 && index < m_shown.size())
        m_selection->toggle(m_shown.at(index).path);
}

void PatientsSubFolderListDesktop::onRowTapped(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    // In selection mode a tap toggles the row instead of opening the folder.
    if (m_selection->isSelectionMode()) {
        toggleRow(index);
        return;
    }
    if (!m_drive)
        return;
    // The folder path is set before the page switch.
    m_drive->setOfflineFolderPath(m_shown.at(index).path);
    m_drive->updatePage(PageNumber::localFiles);
}

void PatientsSubFolderListDesktop::onButtonTapped(int index, int button)
{
    if (index < 0 || index >= m_shown.size())
        return;
    const QString path = m_shown.at(index).path;
    // The row's own path is passed to the bulk action.
    if (button == downloadButton)
        (void)m_actions->downloadSelected(path);
    else if (button == deleteButton)
        (void)m_actions->deleteSelected(path);
}

void PatientsSubFolderListDesktop::_showTasksPanel()
{
    // Opens the shared tasks panel, not LocalTasksDialog, and only when a navigator encloses the
    // page.
    if (Navigator *navigator = Navigator::of(this))
        (void)navigator->push(TasksPanelDialog::route());
}
