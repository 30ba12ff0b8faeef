/*
 * Builds the record list page: a search box above a stack that shows one of four states (loading,
 * grid of cards, empty, failed). The RecordListLoader owns the records; each of its changed
 * signals, and each search, runs refreshContent, which picks the state from the loader's failure,
 * whether a response has arrived and which records the search leaves. A card's tap opens the
 * record's folder page through DriveProvider, while edit and delete open dialogs that reload the
 * list when they close. Resizing narrows the column by rightMargin and then recomputes the card
 * sizes.
 */
#include "view/details/desktop_patients_list.h"

#include "utils/failure_text.h"
#include "controller/drive_provider.h"
#include "utils/colors.h"
#include "view/details/details_logging.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/focus_ring.h"
#include "widgets/loading_widget.h"
#include "widgets/no_page_found.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/records/record_dialogs.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/records/record_list_loader.h"
#include "widgets/scoped_service.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString notFoundImage = QStringLiteral("asstes/images/not-found.jpg");

// The rounded search box, filled with crystal at 20 %.
class SearchBox : public QWidget {
public:
    explicit SearchBox(QWidget *parent)
        : QWidget(parent)
    {
        // The layout's 30-pixel side margins and the 30-pixel corner radius in paintEvent are set
        // against this fixed height.
        setFixedHeight(65);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(AppColors::crystal, 0.2));
        p.drawRoundedRect(QRectF(rect()), 30, 30);
    }
};

} // namespace

DesktopPatientsList::DesktopPatientsList(QWidget *parent)
    : QWidget(parent)
    , m_records(new RecordListLoader(RecordList::SearchFields::withAgeAndSex, this))
{
    // The column is not in a layout; resizeEvent places it by hand so that the right margin stays
    // free.
    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 50, 0, 0);
    column->setSpacing(0);

    auto *box = new SearchBox(m_column);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(12);
    auto *icon = new QLabel(box);
    icon->setPixmap(tintedPixmap(QStringLiteral(":/widgets/icons/search.svg"), AppColors::richBlack2, 24,
                                 devicePixelRatioF()));
    row->addWidget(icon);
    m_search = new QLineEdit(box);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 20px;"
                                           " color: %1; }")
                                .arg(AppColors::richBlack2.name()));
    row->addWidget(m_search, 1);
    new EditorPressForwarder(box, m_search);
    FocusRing::attach(box, 30, Qt::white, m_search);
    column->addWidget(box);
    column->addSpacing(70);

    // The stack holds the loading, grid, empty and failed pages; content() and refreshContent tell
    // them apart by pointer, not by index.
    m_stack = new QStackedWidget(m_column);
    m_loading = new LoadingWidget(m_stack);
    m_stack->addWidget(m_loading);
    RecordGridView::Actions actions;
    actions.onTap = [this](const ListPatientsResponseDatum &record) { openRecord(record); };
    actions.onEdit = [this](const ListPatientsResponseDatum &record) { addPatientsDialog(record); };
    actions.onDelete = [this](const ListPatientsResponseDatum &record) { deletePatientsDialog(record); };
    m_grid = new RecordGridView(actions, m_stack);
    m_stack->addWidget(m_grid);
    m_empty = new NoPageFound(QStringLiteral("Opps, No Patients Found"),
                              QStringLiteral("Please click on add icon to add a new Patient"), notFoundImage, m_stack);
    m_stack->addWidget(m_empty);
    m_failed = new NoPageFound(QStringLiteral("Your records could not be loaded"), QString(), notFoundImage, m_stack);
    m_stack->addWidget(m_failed);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, &DesktopPatientsList::search);
    connect(m_records, &RecordListLoader::changed, this, &DesktopPatientsList::refreshContent);
    connect(m_records, &RecordListLoader::ended, this, &DesktopPatientsList::recordsLoaded);
    // Runs once before the reload starts, so the stack shows the loading page unless the loader
    // already holds a failure or a response. The reload below is not awaited, and its results
    // arrive through changed and ended.
    refreshContent();
    (void)patientsList();
}

DesktopPatientsList::~DesktopPatientsList() = default;

QCoro::Task<> DesktopPatientsList::patientsList()
{
    // Hands back the loader's task, so a caller may await it or discard it.
    return m_records->reload();
}

void DesktopPatientsList::search(const QString &text)
{
    // The filter is applied to the loader's list in place, and the page redraws at once so the
    // grid follows the typed text.
    m_records->list().search(text);
    refreshContent();
}

const RecordList &DesktopPatientsList::recordList() const
{
    return m_records->list();
}

bool DesktopPatientsList::isReloading() const
{
    return m_records->isReloading();
}

QList<const ListPatientsResponseDatum *> DesktopPatientsList::shownRecords() const
{
    const RecordList &list = m_records->list();
    QList<const ListPatientsResponseDatum *> shown;
    // shown() gives indices into records(), so the result points into the loader's own list rather
    // than holding copies.
    for (const int index : list.shown())
        shown.append(&list.records().at(index));
    return shown;
}

DesktopPatientsList::Content DesktopPatientsList::content() const
{
    QWidget *current = m_stack->currentWidget();
    if (current == m_loading)
        return Content::loading;
    if (current == m_grid)
        return Content::grid;
    return current == m_failed ? Content::failed : Content::empty;
}

void DesktopPatientsList::refreshContent()
{
    // A failure wins over any loaded records, and the grid is emptied so it does not keep the old
    // pointers. Next, a list with no response yet shows loading. Only after that does an empty
    // shown list mean the empty page, so a search that matches nothing shows the empty page, not
    // loading.
    if (const QString &failure = m_records->failure(); !failure.isEmpty()) {
        m_failed->subtitleText()->setText(failure);
        m_grid->setRecords({});
        m_stack->setCurrentWidget(m_failed);
        return;
    }
    if (!m_records->list().hasResponse()) {
        m_grid->setRecords({});
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    const QList<const ListPatientsResponseDatum *> records = shownRecords();
    m_grid->setRecords(records);
    // The cast gives both branches of the conditional the same QWidget pointer type.
    m_stack->setCurrentWidget(records.isEmpty() ? static_cast<QWidget *>(m_empty) : m_grid);
}

void DesktopPatientsList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column keeps the full height but loses rightMargin of width, clamped at zero. A page
    // 1400 wide gives a column 1110 wide.
    m_column->setGeometry(0, 0, std::max(0, event->size().width() - rightMargin), event->size().height());
    fitCards();
}

void DesktopPatientsList::fitCards()
{
    // Each cell is one and a half times as wide as it is high.
    const int inner = m_column->width() - 2 * DesktopPatientsListCard::shadowMargin - (columns - 1) * spacing;
    // Integer division rounds down. For example, if inner is 900, each cell is 300 wide and 200
    // high. The max calls keep the width at least 0 and the height at least 1 when the page is
    // very narrow.
    const int cellWidth = std::max(0, inner / columns);
    m_grid->setConfig(GridConfig{columns, std::max(1, cellWidth * 2 / 3), spacing});
}

void DesktopPatientsList::openRecord(const ListPatientsResponseDatum &record)
{
    // A record without a folder id or a name cannot be opened, so the tap is ignored.
    if (!record.folder_id || !record.name_of_patient)
        return;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        // Switches to page 11 with the record's folder and name, and points the file listing at
        // the same folder.
        drive.updatePage(11, *record.folder_id, *record.name_of_patient);
        drive.updateFolderFiles(*record.folder_id, *record.name_of_patient);
    } catch (...) {
        // An exception from the service lookup or from either update is only logged; the tap just
        // has no effect.
        qCDebug(lcDetails).noquote() << "Opening the record failed:" << failureText(std::current_exception());
    }
}

void DesktopPatientsList::addPatientsDialog(const ListPatientsResponseDatum &record)
{
    // The dialog can outlive the page, so the close callback reloads only while the page still
    // exists.
    const QPointer<DesktopPatientsList> self(this);
    RecordDialogHost::show(this, RecordDialogs::forKind(UseCaseType::doctor, record),
                           RecordDialogs::boxFor(UseCaseType::doctor), [self] {
                               if (self)
                                   (void)self->patientsList();
                           });
}

void DesktopPatientsList::deletePatientsDialog(const ListPatientsResponseDatum &record)
{
    if (!record.folder_id || !record.name_of_patient)
        return;
    const QPointer<DesktopPatientsList> self(this);
    // The id is optional on the record and is passed as text, empty when the record has none.
    const QString id = record.id ? QString::number(*record.id) : QString();
    // The callback's bool is ignored, so the list reloads whether or not the delete went ahead.
    RecordDialogHost::showDelete(this, *record.folder_id, id, *record.name_of_patient, [self](bool) {
        if (self)
            (void)self->patientsList();
    });
}
