/*
 * Builds the home page as two views in a stacked layout: the online view (greeting, search row,
 * filter chip, and a stack of record grid, empty state and failure state) and the offline view.
 * RecordListLoader holds the records; its changed signal drives refreshContent, which picks the
 * stack page from the failure text, the search and the type filter. redraw picks online or offline
 * from DriveProvider's offline mode and runs again whenever DeferredRefresh hears a change.
 * applyWidth redoes the padding, the grid and the search row on each resize. Dialogs are pushed on
 * the Navigator, and record dialogs reload the list once they close.
 */
#include "view/home/desktop_home.h"

#include "controller/drive_provider.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "view/home/active_filter_chip.h"
#include "view/home/add_new_button.h"
#include "view/home/create_new_dialog.h"
#include "view/home/filter_dialog.h"
#include "view/home/home_filter_button.h"
#include "view/home/home_greeting.h"
#include "view/home/home_grid_config.h"
#include "view/home/home_logging.h"
#include "view/home/offline_home_view.h"
#include "view/home/offline_records.h"
#include "view/home/record_kind_style.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/no_page_found.h"
#include "widgets/records/delete_patients.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/disease_library.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/records/record_dialogs.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/records/record_list_loader.h"
#include "widgets/scoped_service.h"
#include "widgets/search_bar.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>


namespace {

const QString notFoundImage = QStringLiteral("asstes/images/not-found.jpg");
constexpr int shadowMargin = DesktopPatientsListCard::shadowMargin;

} // namespace

DesktopHome::DesktopHome(QWidget *parent)
    : QWidget(parent)
    , m_records(new RecordListLoader(RecordList::SearchFields::nameContacts, this))
{
    m_onlineView = new QWidget(this);
    auto *root = new QVBoxLayout(m_onlineView);
    root->setContentsMargins(0, HomeLayout::verticalPadding, 0, HomeLayout::verticalPadding);
    root->setSpacing(0);

    auto *top = new QWidget(m_onlineView);
    m_top = new QVBoxLayout(top);
    m_top->setSpacing(0);
    m_greeting = new HomeGreeting(top);
    m_top->addWidget(m_greeting);
    m_top->addSpacing(32);

    m_searchRow = new QWidget(top);
    m_searchGrid = new QGridLayout(m_searchRow);
    m_searchGrid->setContentsMargins(0, 0, 0, 0);
    m_filterButton = new HomeFilterButton(m_searchRow);
    connect(m_filterButton, &HomeFilterButton::clicked, this, &DesktopHome::_showFilterDialog);
    m_search = new SearchBar(m_searchRow);
    connect(m_search, &SearchBar::textChanged, this, &DesktopHome::search);
    // The lambda may capture this: the button sits inside the page's own widget tree, so it is
    // destroyed with the page.
    m_addButton = new AddNewButton([this] { _showUseCaseSelectionDialog(); }, m_searchRow);
    m_top->addWidget(m_searchRow);

    m_chipRow = new QWidget(top);
    auto *chipLayout = new QHBoxLayout(m_chipRow);
    chipLayout->setContentsMargins(0, 16, 0, 0);
    // Closing the chip clears the type filter; refreshContent then hides the chip row again.
    m_chip = new ActiveFilterChip([this] { setTypeFilter(std::nullopt); }, m_chipRow);
    chipLayout->addWidget(m_chip);
    chipLayout->addStretch();
    // Hidden until a type filter is set.
    m_chipRow->hide();
    m_top->addWidget(m_chipRow);
    root->addWidget(top);
    root->addSpacing(24 - shadowMargin);

    // The content area reaches into the side padding by the cards' shadow
    // margin, so the shadows are not cut off.
    m_contentArea = new QWidget(m_onlineView);
    auto *contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_contentArea);
    contentLayout->addWidget(m_stack);
    RecordGridView::Actions actions;
    actions.onTap = [this](const ListPatientsResponseDatum &record) { _navigateToDetailsScreen(record); };
    actions.onEdit = [this](const ListPatientsResponseDatum &record) { _navigateToEditScreen(record); };
    // Delete needs both a folder and a name; a record with no id still opens the dialog, with an
    // empty id string.
    actions.onDelete = [this](const ListPatientsResponseDatum &record) {
        if (!record.folder_id || !record.name_of_patient)
            return;
        const QString id = record.id ? QString::number(*record.id) : QString();
        deletePatientsDialog(id, *record.folder_id, *record.name_of_patient);
    };
    m_grid = new RecordGridView(actions, m_stack);
    m_stack->addWidget(m_grid);
    // The style for no filter gives the first empty-state texts; refreshContent replaces them for
    // each filter.
    const RecordKindStyle all = RecordKindStyle::of(std::nullopt);
    m_empty = new NoPageFound(all.emptyTitle, all.emptySubtitle, notFoundImage, m_stack);
    m_stack->addWidget(m_empty);
    // Its subtitle is replaced with the loader's failure text each time content refreshes.
    m_failed = new NoPageFound(QStringLiteral("Your records could not be loaded"), QString(), notFoundImage, m_stack);
    m_stack->addWidget(m_failed);
    root->addWidget(m_contentArea, 1);

    m_offline = new OfflineRecords(this);
    m_offlineView = new OfflineHomeView(m_offline, this);
    // The online view is index 0 and the offline view index 1; redraw switches between them.
    m_views = new QStackedLayout(this);
    m_views->addWidget(m_onlineView);
    m_views->addWidget(m_offlineView);
    // Every change of the storage state redraws the page; the mode decides
    // which view it shows.
    m_redraw = new DeferredRefresh(this, [this] { redraw(); });
    // When no DriveProvider can be found, m_drive stays null and redraw always shows the online
    // view.
    try {
        m_drive = &scopedService<DriveProvider>();
        m_redraw->listen(m_drive);
    } catch (...) {
        qCDebug(lcHome).noquote() << "Without storage the page stays online:" << ::failureText(std::current_exception());
    }

    // changed rebuilds the grid; the loader's answered and ended are passed on as this page's own
    // signals.
    connect(m_records, &RecordListLoader::changed, this, &DesktopHome::refreshContent);
    connect(m_records, &RecordListLoader::answered, this, &DesktopHome::recordsAnswered);
    connect(m_records, &RecordListLoader::ended, this, &DesktopHome::recordsLoaded);

    // m_sidePadding starts at -1 and the search grid is empty, so this first call always sets the
    // margins and arranges the search row.
    applyWidth(width());
    refreshContent();
    redraw();
    // Loading starts only after the page is built and shows its first state.
    initState();
}

DesktopHome::~DesktopHome() = default;

void DesktopHome::initState()
{
    (void)patientsList();
    (void)listDiseases();
    (void)m_offline->_readFolders();
    // Without a signed-in doctor there is no tree of one's own to prepare:
    // an empty id would name every doctor's tree.
    const std::optional<qint64> doctorId = readDoctorId();
    // A missing doctor id skips only the storage setup; the list, the diseases and the offline
    // folders have already started.
    if (!doctorId)
        return;
    try {
        // The catch covers getting DriveProvider and starting both calls; neither result is
        // awaited here.
        DriveProvider &drive = scopedService<DriveProvider>();
        (void)logged(drive.createDoctorFolderInFirebase(QString::number(*doctorId)), lcHome, QStringLiteral("createDoctorFolderInFirebase"));
        (void)logged(drive.initDeviceRoot(*doctorId), lcHome, QStringLiteral("initDeviceRoot"));
    } catch (...) {
        qCDebug(lcHome).noquote() << "Preparing the storage failed:" << ::failureText(std::current_exception());
    }
}

QCoro::Task<> DesktopHome::patientsList()
{
    // Returns the loader's task, so awaiting it waits for the reload itself.
    return m_records->reload();
}

const RecordList &DesktopHome::recordList() const
{
    return m_records->list();
}

bool DesktopHome::isReloading() const
{
    return m_records->isReloading();
}

const QString &DesktopHome::failureText() const
{
    return m_records->failure();
}

QCoro::Task<> DesktopHome::listDiseases()
{
    try {
        // A failure is only logged, so the page works with or without the disease library.
        co_await DiseaseLibrary::reload();
    } catch (...) {
        qCDebug(lcHome).noquote() << "Loading the diseases failed:" << ::failureText(std::current_exception());
    }
}

void DesktopHome::search(const QString &text)
{
    // The search is applied to the loader's list in place, then the grid is rebuilt from that
    // list.
    m_records->list().search(text);
    refreshContent();
}

void DesktopHome::setTypeFilter(const std::optional<UseCaseType> &kind)
{
    m_typeFilter = kind;
    refreshContent();
}

// Returns pointers into the loader's records, valid only until the list next changes; filtered
// indexes 0 and 3 give the first and fourth records.
QList<const ListPatientsResponseDatum *> DesktopHome::filteredPatientsData() const
{
    const RecordList &list = m_records->list();
    const QList<ListPatientsResponseDatum> &records = list.records();
    QList<const ListPatientsResponseDatum *> shown;
    const QList<int> indexes = list.filtered(m_typeFilter);
    shown.reserve(indexes.size());
    for (const int index : indexes)
        shown.append(&records.at(index));
    return shown;
}

TextMontserrat *DesktopHome::userText() const
{
    return m_greeting->userText();
}

bool DesktopHome::showsOfflineView() const
{
    return m_views->currentWidget() == m_offlineView;
}

void DesktopHome::redraw()
{
    // m_drive is a QPointer, so a destroyed provider reads as null and the online view is shown.
    if (m_drive && m_drive->offlineMode()) {
        // While offline, the offline view is rebuilt on every redraw, so it follows each change of
        // the storage state.
        m_offlineView->_buildOfflineView();
        m_views->setCurrentWidget(m_offlineView);
    } else {
        m_views->setCurrentWidget(m_onlineView);
    }
}

DesktopHome::Content DesktopHome::content() const
{
    if (m_stack->currentWidget() == m_grid)
        return Content::grid;
    // Any page other than the grid or the failure state counts as empty.
    return m_stack->currentWidget() == m_failed ? Content::failed : Content::empty;
}

void DesktopHome::refreshContent()
{
    // With no filter this is the style for all kinds; it sets the search hint, the chip and the
    // empty texts.
    const RecordKindStyle style = RecordKindStyle::of(m_typeFilter);
    m_search->setHint(style.searchHint);
    m_filterButton->setMarked(m_typeFilter.has_value());
    // The chip is only filled while a filter is set; otherwise its row is hidden, so old text
    // never shows.
    if (m_typeFilter)
        m_chip->show(style.filterLabel, style.color);
    m_chipRow->setVisible(m_typeFilter.has_value());

    // A failed load takes precedence over search and filter: the grid is emptied and the failure
    // text is shown instead.
    if (const QString &failure = m_records->failure(); !failure.isEmpty()) {
        m_failed->subtitleText()->setText(failure);
        m_grid->setRecords({});
        m_stack->setCurrentWidget(m_failed);
        return;
    }
    const QList<const ListPatientsResponseDatum *> records = filteredPatientsData();
    m_grid->setRecords(records);
    // Empty here means nothing matches the search and the filter together, so the texts come from
    // the filter's style.
    if (records.isEmpty()) {
        m_empty->titleText()->setText(style.emptyTitle);
        m_empty->subtitleText()->setText(style.emptySubtitle);
        m_stack->setCurrentWidget(m_empty);
    } else {
        m_stack->setCurrentWidget(m_grid);
    }
}

void DesktopHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void DesktopHome::applyWidth(int width)
{
    const int side = HomeLayout::sidePaddingForWidth(width);
    // Margins are only touched when the padding changes; the grid config and inner width are
    // recomputed on every call.
    if (side != m_sidePadding) {
        m_sidePadding = side;
        m_top->setContentsMargins(side, 0, side, 0);
        // Side padding less the shadow margin, so card edges line up with the top part while their
        // shadows still have room.
        m_contentArea->layout()->setContentsMargins(side - shadowMargin, 0, side - shadowMargin, 0);
    }
    m_grid->setConfig(HomeLayout::_gridConfigForWidth(width));

    // The inner width lies between the two side paddings: width 1200 and side 40 give 1160.
    const int inner = width - 2 * side;
    m_greeting->setInnerWidth(inner);
    const bool oneRow = inner >= HomeLayout::oneRowSearchFrom;
    // Rearranges only when the one-row choice flips, or on the first call while the grid is still
    // empty.
    if (oneRow != m_searchOneRow || m_searchGrid->count() == 0)
        arrangeSearchRow(oneRow);
}

void DesktopHome::arrangeSearchRow(bool oneRow)
{
    m_searchOneRow = oneRow;
    // All three are taken out first so either arrangement starts clean; removeWidget leaves them
    // as children of the search row.
    m_searchGrid->removeWidget(m_filterButton);
    m_searchGrid->removeWidget(m_search);
    m_searchGrid->removeWidget(m_addButton);
    // Resets any stretch left on column 2.
    m_searchGrid->setColumnStretch(2, 0);
    if (oneRow) {
        m_searchGrid->setHorizontalSpacing(16);
        m_searchGrid->addWidget(m_filterButton, 0, 0);
        m_searchGrid->addWidget(m_search, 0, 1);
        m_searchGrid->addWidget(m_addButton, 0, 2);
        m_searchGrid->setColumnStretch(1, 1);
    } else {
        m_searchGrid->setHorizontalSpacing(12);
        m_searchGrid->setVerticalSpacing(12);
        m_searchGrid->addWidget(m_filterButton, 0, 0);
        m_searchGrid->addWidget(m_search, 0, 1);
        // Two rows: filter and search on top, Add New spanning both columns below, stretched to
        // full width by setFullWidth.
        m_searchGrid->addWidget(m_addButton, 1, 0, 1, 2);
        m_searchGrid->setColumnStretch(1, 1);
    }
    m_addButton->setFullWidth(!oneRow);
}

void DesktopHome::_showFilterDialog()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The callback can run after the page is gone; self is null then and the choice is dropped.
    const QPointer<DesktopHome> self(this);
    auto *dialog = new FilterDialog(m_typeFilter, [self](std::optional<UseCaseType> kind) {
        if (self)
            self->setTypeFilter(kind);
    });
    (void)navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Closes));
}

void DesktopHome::_showUseCaseSelectionDialog()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    const QPointer<DesktopHome> self(this);
    // The same guard as the filter dialog: a kind chosen after the page is gone is ignored.
    auto *dialog = new CreateNewDialog([self](UseCaseType kind) {
        if (self)
            self->_navigateToAddScreen(kind);
    });
    (void)navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Closes));
}

void DesktopHome::_navigateToAddScreen(UseCaseType kind)
{
    // No record is passed, unlike editing, which passes the tapped record.
    _showAddDialog(RecordDialogs::forKind(kind, std::nullopt), RecordDialogs::boxFor(kind));
}

void DesktopHome::_navigateToEditScreen(const ListPatientsResponseDatum &record)
{
    // The kind is worked out from the record itself, so edit opens the dialog of that record's own
    // kind.
    const UseCaseType kind = _getUseCaseFromPatient(record);
    qInfo().noquote() << "_navigateToEditScreen";
    qInfo().noquote() << useCaseText(kind);
    _showAddDialog(RecordDialogs::forKind(kind, record), RecordDialogs::boxFor(kind));
}

void DesktopHome::_navigateToDetailsScreen(const ListPatientsResponseDatum &record)
{
    if (!record.folder_id || !record.name_of_patient)
        return;
    // Spreadsheets open in a page of their own; every other kind goes through DriveProvider.
    if (_getUseCaseFromPatient(record) == UseCaseType::excel) {
        // The editor changes no record, so the list is not reloaded after it.
        if (Navigator *navigator = Navigator::of(this)) {
            // A record without category_data opens with an empty JSON array.
            auto *editor = new DesktopExcelViewer(*record.name_of_patient, *record.folder_id,
                                                  record.category_data.value_or(nlohmann::ordered_json::array()));
            (void)navigator->push(new PageRoute(editor));
        }
        return;
    }
    // Without DriveProvider, kinds other than spreadsheets do not open.
    if (!m_drive)
        return;
    m_drive->updatePage(11, *record.folder_id, *record.name_of_patient);
    m_drive->updateFolderFiles(*record.folder_id, *record.name_of_patient);
}

void DesktopHome::_showAddDialog(QWidget *content, std::optional<QSize> box)
{
    const QPointer<DesktopHome> self(this);
    // The list reloads once the dialog is done, whatever its outcome, as long as the page still
    // exists.
    RecordDialogHost::show(this, content, box, [self] {
        if (self)
            (void)self->patientsList();
    });
}

void DesktopHome::deletePatientsDialog(QString patientId, QString folderId, QString patientName)
{
    const QPointer<DesktopHome> self(this);
    RecordDialogHost::showDelete(this, folderId, patientId, patientName, [self](bool deleted) {
        if (!self)
            return;
        // The list reloads after Cancel too; only a completed deletion shows the message.
        if (deleted)
            showMsg(QStringLiteral("Patient deleted Successfully"), self);
        (void)self->patientsList();
    });
}

UseCaseType DesktopHome::_getUseCaseFromPatient(const ListPatientsResponseDatum &record)
{
    // A missing or unknown use case name falls back to doctor.
    if (!record.useCase)
        return UseCaseType::doctor;
    return useCaseFromName(*record.useCase).value_or(UseCaseType::doctor);
}
