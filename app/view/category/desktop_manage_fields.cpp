/*
 * Lists one category's fields and exports that category's patients to a workbook in the Downloads
 * folder. The constructor builds the toolbar, column titles and list, then starts three things
 * side by side: the field load, the patients load and the Downloads folder lookup. Fields load
 * again on every reload and are shown through the base page; patients load only at start, or again
 * after a failed export press. Their load state, the folder and the m_exporting flag together
 * decide whether an export may start; the workbook is then written on a worker thread, reported,
 * and exportFinished is emitted.
 */
#include "view/category/desktop_manage_fields.h"

#include "controller/drive_provider.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "services/export/category_workbook.h"
#include "services/export/export_file_name.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "view/category/add_category_field_pop_up.h"
#include "view/category/category_column_titles.h"
#include "view/category/category_row_delegate.h"
#include "view/category/delete_category_field_pop_up.h"
#include "view/category/unreadable_notice.h"
#include "widgets/catalogue/catalogue_logging.h"
#include "widgets/catalogue/catalogue_search_bar.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/no_page_found.h"
#include "widgets/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/table_margins.h"
#include "widgets/tinted_pixmap.h"
#include "widgets/upload_button.h"

#include <QCoroFuture>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// What an export job hands back: the path written, or why not.
struct ExportOutcome {
    // Empty when the job failed; failure then holds the exception raised on the worker thread.
    QString path;
    // The exception is carried back as a value, because one thrown inside the worker thread would
    // not reach the awaiting coroutine.
    std::exception_ptr failure;
};

} // namespace

DesktopManageFields::DesktopManageFields(CategoryData category, QWidget *parent)
    : CatalogueListPage(CatalogueList::Search::asTypedServerOrder, CatalogueListModel::RowKind::category,
                        new CategoryRowDelegate(QStringLiteral("Edit field"), QStringLiteral("Delete field")),
                        QStringLiteral("The fields could not be loaded"), parent)
    , m_category(std::move(category))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 10);
    column->setSpacing(0);
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(20);
    auto *back = new QToolButton(this);
    back->setIcon(QIcon(tintedPixmap(CatalogueStyle::icon(QStringLiteral("back")), CatalogueStyle::ink, 28,
                                     devicePixelRatioF())));
    back->setIconSize(QSize(28, 28));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setToolTip(QStringLiteral("Back to the categories"));
    m_back = back;
    toolbar->addWidget(back, 0, Qt::AlignVCenter);
    toolbar->addWidget(new CatalogueSearchBar(searchField(), QStringLiteral("Search Fields"), 60, this), 1);
    m_import = new UploadButton(QStringLiteral("Import Data"), CatalogueStyle::icon(QStringLiteral("download")),
                                [this] { (void)importIntoExcel(); }, this);
    toolbar->addWidget(m_import, 0, Qt::AlignVCenter);
    m_addField = new UploadButton(QStringLiteral("Add Filed"), CatalogueStyle::icon(QStringLiteral("add")),
                                  [this] { addCategoryFieldDialog(); }, this);
    toolbar->addWidget(m_addField, 0, Qt::AlignVCenter);
    column->addLayout(toolbar);
    column->addSpacing(30);
    auto *titles = new CategoryColumnTitles({QStringLiteral("Name"), QStringLiteral("Date Created"),
                                             QStringLiteral("Registration Date"), QStringLiteral("Action")},
                                            this);
    column->addWidget(titles);
    // Each time the list's scroll bar takes or gives back room, the titles get the same right
    // inset, so they stay over their columns.
    followScrollBarRoom(listView(), titles, [titles](int room) { titles->setRightInset(room); });
    column->addSpacing(12);
    column->addWidget(body(), 1);

    connect(back, &QToolButton::clicked, this, [] {
        try {
            // Page 5 is the categories page; a failing switch is only logged, so the click cannot
            // throw out of the slot.
            scopedService<DriveProvider>().updatePage(5);
        } catch (...) {
            qCDebug(lcCatalogue).noquote() << "Going back failed:" << failureText(std::current_exception());
        }
    });

    m_empty = new NoPageFound(QStringLiteral("Opps, No Fields Found"),
                              QStringLiteral("Please click on add button to add new Field"),
                              QStringLiteral("asstes/images/fields.jpg"));
    setEmptyState(m_empty);

    // The three start tasks run side by side.
    reload();
    (void)listPatientOfCategory();
    // The folder lookup is synchronous, so m_downloads is already set before either load has
    // answered.
    initDownloadsDirectoryState();
}

void DesktopManageFields::reload()
{
    (void)listDiseases();
}

QCoro::Task<> DesktopManageFields::listDiseases()
{
    // The page may be destroyed while the request is awaited; the QPointer turns null then, and no
    // member is touched afterwards.
    const QPointer<DesktopManageFields> self(this);
    // Each load takes a ticket; only an answer whose ticket still passes isNewestLoad is shown,
    // and the same check applies to a failure.
    const LoadGuard::Ticket ticket = beginLoad();
    try {
        ListCategoryFieldRequest request;
        request.category_id = m_category.id;
        ListCategoryFieldResponse response =
            co_await scopedService<NetworkRepository>().listCategoryFieldAPI(request);
        if (!self || !isNewestLoad(ticket))
            co_return;
        qCDebug(lcCatalogue).noquote() << "Response: " << QString::fromStdString(response.toJson().dump());
        // The entries are built in m_fields order, so the entry number that editEntry and
        // deleteEntry receive picks the same field through at().
        m_fields = std::move(response.data);
        QList<CatalogueEntry> entries;
        for (const CategoryField &field : std::as_const(m_fields))
            entries.append(CatalogueEntry::of(field));
        // Entries the server sent but that could not be read are left out; the notice tells how
        // many, or is empty when there were none.
        showAnswer(std::move(entries), unreadableNotice(response.unreadable, QStringLiteral("field"),
                                                        QStringLiteral("fields")));
    } catch (...) {
        if (self && isNewestLoad(ticket))
            showFailure(std::current_exception());
    }
}

QCoro::Task<> DesktopManageFields::listPatientOfCategory()
{
    const QPointer<DesktopManageFields> self(this);
    // Set before the request, so an export press that arrives while a reload is under way reports
    // "still loading" instead of using the old answer.
    m_patientsLoad = PatientsLoad::running;
    try {
        GetPatientsListOfCategoryRequestBody request;
        request.doctor_id = readDoctorId();
        request.category_id = m_category.id;
        ListPatientsResponse response = co_await scopedService<NetworkRepository>().listPatientsOfCategoryAPI(request);
        if (!self)
            co_return;
        // m_patients is filled only here, so exportBlocker can read it once the state is loaded.
        m_patients = std::move(response);
        m_patientsLoad = PatientsLoad::loaded;
    } catch (...) {
        // A page that has gone took nothing in: its answer may arrive while
        // another page loads, and must not read as that page's failure.
        if (!self)
            co_return;
        qCDebug(lcCatalogue).noquote() << "Loading the category's patients failed:"
                                       << failureText(std::current_exception());
        m_patientsLoad = PatientsLoad::failed;
    }
}

void DesktopManageFields::initDownloadsDirectoryState()
{
    // An empty path means the platform has no Downloads folder; it is kept as nullopt, and the
    // export refuses with its own message.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    m_downloads = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    qCDebug(lcCatalogue).noquote() << "Downloads Directory: " + m_downloads.value_or(QStringLiteral("null"));
}

QString DesktopManageFields::exportBlocker() const
{
    // The checks run in a fixed order and the first one that applies wins. For example, patients
    // that loaded with zero entries on a machine without a Downloads folder report "no patients",
    // not the missing folder.
    switch (m_patientsLoad) {
    case PatientsLoad::running:
        return QStringLiteral("Patients are still loading");
    case PatientsLoad::failed:
        return QStringLiteral("The patients of this category could not be loaded. Please try again.");
    case PatientsLoad::loaded:
        break;
    }
    // Only reached in the loaded state, in which listPatientOfCategory has already set m_patients.
    if (m_patients->data.isEmpty())
        return QStringLiteral("This category has no patients to export.");
    if (!m_downloads)
        return QStringLiteral("The Downloads folder could not be found.");
    return QString();
}

QCoro::Task<> DesktopManageFields::importIntoExcel()
{
    // A second press while a workbook is being written is ignored without any message.
    if (m_exporting)
        co_return;
    const QString blocker = exportBlocker();
    if (!blocker.isEmpty()) {
        showErrorMsg(blocker, this);
        // A failed load is tried again, for the next press.
        if (m_patientsLoad == PatientsLoad::failed)
            (void)listPatientOfCategory();
        co_return;
    }
    const QPointer<DesktopManageFields> self(this);
    m_exporting = true;
    // The folder, title and patient list are copied into the job, so the worker thread reads
    // nothing that belongs to the page.
    const QString folder = *m_downloads;
    const QString title = m_category.title.value_or(QString());
    const QList<ListPatientsResponseDatum> patients = m_patients->data;
    qInfo().noquote() << "DOWNLOADING";
    qInfo().noquote() << QDir(folder).filePath(exportFileName(title));
    const auto job = [folder, title, patients] {
        ExportOutcome outcome;
        try {
            outcome.path = CategoryWorkbook::importData(folder, title, patients);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    };
    // The UI thread stays free while the workbook is written; the coroutine resumes on the page's
    // thread once the future finishes.
    const ExportOutcome outcome = co_await QtConcurrent::run(job);
    if (!self)
        co_return;
    // Cleared only when the page still exists; a page that is gone has no flag left to clear.
    m_exporting = false;
    if (outcome.failure) {
        qInfo().noquote() << "Export failed:" << failureText(outcome.failure);
        showErrorMsg(failureSentence(outcome.failure, QStringLiteral("The workbook could not be saved.")), this);
    } else {
        showMsg(QStringLiteral("File saved in Downloads"), this);
    }
    // Emitted after both outcomes, once the message has been shown.
    emit exportFinished();
}

void DesktopManageFields::editEntry(int entry)
{
    addCategoryFieldDialog(m_fields.at(entry));
}

void DesktopManageFields::deleteEntry(int entry)
{
    deleteCategoryFieldDialog(m_fields.at(entry));
}

void DesktopManageFields::addCategoryFieldDialog(const std::optional<CategoryField> &data)
{
    (void)openDialog(new AddCategoryFieldPopUp(data));
}

void DesktopManageFields::deleteCategoryFieldDialog(const CategoryField &field)
{
    // A field without an id cannot be named to the server, so no dialog opens and nothing is
    // shown.
    if (!field.id)
        return;
    (void)openDialog(new DeleteCategoryFieldPopUp(*field.id, field.title.value_or(QString())));
}
