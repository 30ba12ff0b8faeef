/*
 * The offline home page, built from two stacked forms: a "sync folder not set" page and a listed
 * form. The listed form holds the greeting, the offline banner and, under them, a stack switching
 * between the record grid and a "no synced data" page. OfflineRecords::changed rebinds the grid
 * and reselects both stacks. _buildOfflineView asks the records for a load and reselects. Resizes
 * feed applyWidth, which sets the padding, grid config and greeting form. Tapping a card finds the
 * record's folder among the listed sub-folders and sends the drive provider to the local folders
 * page.
 */
#include "view/home/offline_home_view.h"

#include "controller/drive_provider.h"
#include "controller/page_numbers.h"
#include "view/home/home_greeting.h"
#include "view/home/home_grid_config.h"
#include "view/home/offline_banner.h"
#include "view/home/offline_records.h"
#include "widgets/no_page_found.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/scoped_service.h"
#include "widgets/snack_bar.h"

#include <QResizeEvent>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int shadowMargin = DesktopPatientsListCard::shadowMargin;
} // namespace

OfflineHomeView::OfflineHomeView(OfflineRecords *records, QWidget *parent)
    : QWidget(parent)
    , m_records(records)
{
    m_notSet = new NoPageFound(QStringLiteral("Sync Folder Not Set"),
                               QStringLiteral("Please configure a sync folder in settings first"),
                               QStringLiteral("asstes/images/folder.jpg"), this);

    m_listed = new QWidget(this);
    auto *column = new QVBoxLayout(m_listed);
    column->setContentsMargins(0, HomeLayout::verticalPadding, 0, HomeLayout::verticalPadding);
    column->setSpacing(0);
    auto *top = new QWidget(m_listed);
    m_top = new QVBoxLayout(top);
    m_top->setSpacing(0);
    m_greeting = new HomeGreeting(top);
    m_top->addWidget(m_greeting);
    m_top->addSpacing(24);
    m_banner = new OfflineBanner(top);
    m_top->addWidget(m_banner);
    column->addWidget(top);
    // The shadow margin is subtracted from the 24 px gap below the banner, the same amount the
    // grid reaches into the side padding.
    column->addSpacing(24 - shadowMargin);

    // As on the online view, the grid reaches into the side padding by the
    // cards' shadow margin.
    m_contentArea = new QWidget(m_listed);
    auto *contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_content = new QStackedWidget(m_contentArea);
    contentLayout->addWidget(m_content);
    RecordGridView::Actions actions;
    actions.onTap = [this](const ListPatientsResponseDatum &record) { open(record); };
    // Cards open the record's folder when tapped and show no per-card actions.
    actions.showActions = false;
    m_grid = new RecordGridView(actions, m_content);
    m_content->addWidget(m_grid);
    m_noData = new NoPageFound(QStringLiteral("No Synced Data"), QStringLiteral("Sync data from mobile to view offline"),
                               QStringLiteral("asstes/images/not-found.jpg"), m_content);
    m_content->addWidget(m_noData);
    column->addWidget(m_contentArea, 1);

    // The stack sits on the view itself. The not-set page is current until showForm picks a form.
    m_forms = new QStackedLayout(this);
    m_forms->addWidget(m_notSet);
    m_forms->addWidget(m_listed);

    connect(m_records, &OfflineRecords::changed, this, &OfflineHomeView::showRecords);
    // Runs once with the initial width. m_sidePadding starts at -1, so the margins are always set
    // here; later widths come through resizeEvent.
    applyWidth(width());
    showRecords();
}

void OfflineHomeView::_buildOfflineView()
{
    m_records->_ensureOfflineDataLoaded();
    showForm();
}

OfflineHomeView::Content OfflineHomeView::content() const
{
    // The not-set form takes precedence: whatever the inner stack shows, no sync folder means
    // syncFolderNotSet.
    if (m_forms->currentWidget() == m_notSet)
        return Content::syncFolderNotSet;
    return m_content->currentWidget() == m_grid ? Content::records : Content::noSyncedData;
}

void OfflineHomeView::showRecords()
{
    // Rebound at once: the grid points into the lists that were replaced.
    QList<const ListPatientsResponseDatum *> shown;
    for (const ListPatientsResponseDatum &record : m_records->records())
        shown.append(&record);
    m_grid->setRecords(shown);
    showForm();
}

void OfflineHomeView::showForm()
{
    // The setting is read from preferences on each call, so the form follows it even before a read
    // finishes.
    m_forms->setCurrentWidget(OfflineRecords::storedSyncPath() ? m_listed : m_notSet);
    const bool none = m_records->records().isEmpty();
    // A set folder whose file holds "[]" shows the "no synced data" page. The cast gives both
    // ternary arms one type.
    m_content->setCurrentWidget(none ? static_cast<QWidget *>(m_noData) : m_grid);
}

void OfflineHomeView::open(const ListPatientsResponseDatum &record)
{
    // The folder opened is one the listing gave, never a path made of the
    // record's name.
    const std::optional<QString> folder = OfflineRecords::recordFolder(record, m_records->subFolders());
    // recordFolder gives nothing when the id or name is missing or no sub-folder matches. Then
    // only a snack bar shows and the page stays.
    if (!folder) {
        SnackBar::show(this, QStringLiteral("Folder not found"), SnackBar::Kind::failure);
        return;
    }
    DriveProvider &drive = scopedService<DriveProvider>();
    drive.setOfflinePatientPath(*folder);
    drive.updatePage(PageNumber::localFolders);
}

void OfflineHomeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void OfflineHomeView::applyWidth(int width)
{
    const int side = HomeLayout::sidePaddingForWidth(width);
    // The margins are touched only when the padding bracket changes. The grid config and the
    // greeting width are passed on every call, and the greeting itself skips unchanged forms.
    if (side != m_sidePadding) {
        m_sidePadding = side;
        m_top->setContentsMargins(side, 0, side, 0);
        // The content area's margins are the side padding minus the shadow margin, the amount the
        // grid reaches into the side padding.
        m_contentArea->layout()->setContentsMargins(side - shadowMargin, 0, side - shadowMargin, 0);
    }
    m_grid->setConfig(HomeLayout::_gridConfigForWidth(width));
    // The greeting gets the width inside the padding: width 1000 gives side 20 and an inner width
    // of 960, which is at least 900, so the greeting takes its wide form.
    m_greeting->setInnerWidth(width - 2 * side);
}
