/*
 * Runs the local pages' delete, download and upload flows as coroutines. They share one busy flag,
 * which a BusyFlow guard holds for the flow's whole life, so a press while a flow runs returns at
 * once. A flow may first add a row's path to the selection and take it back on cancel. After each
 * await it checks a QPointer to itself and stops if the object is gone. Transfers need the scoped
 * dialog and task services, and deletion runs on a worker through runBlocking.
 */
#include "view/local/local_bulk_actions.h"

#include "controller/tasks/background_task_manager.h"
#include "platform/file_dialogs.h"
#include "utils/blocking_job.h"
#include "utils/failure_text.h"
#include "view/local/local_copy_guard.h"
#include "view/local/local_entry_deletion.h"
#include "view/local/local_logging.h"
#include "view/local/local_page_style.h"
#include "view/local/local_selection.h"
#include "widgets/confirm_dialog.h"
#include "widgets/scoped_service.h"
#include "widgets/snack_bar.h"

#include <exception>
#include <optional>

namespace {

// Marks the actions busy until the flow that made it ends, however it ends.
class BusyFlow {
public:
    explicit BusyFlow(bool &busy, QObject *owner)
        : m_owner(owner)
        , m_busy(busy)
    {
        m_busy = true;
    }
    ~BusyFlow()
    {
        // The flag is cleared only while the owner lives, because the flag is the owner's member
        // and the reference would dangle after the owner's destruction.
        if (m_owner)
            m_busy = false;
    }
    BusyFlow(const BusyFlow &) = delete;
    BusyFlow &operator=(const BusyFlow &) = delete;

private:
    QPointer<QObject> m_owner;
    bool &m_busy;
};

const QString folderDialogFailure = QStringLiteral("The folder dialog could not be opened.");
const QString fileDialogFailure = QStringLiteral("The file dialog could not be opened.");

// The platform's dialogs and the copy jobs a transfer needs; nothing when
// the app's scope lacks either (the page then starts no transfer).
struct TransferServices {
    FileDialogs *dialogs;
    BackgroundTaskManager *manager;
};

// A failure to look up either service is logged and turned into nullopt, so the transfer flows
// simply start nothing.
std::optional<TransferServices> transferServices()
{
    try {
        return TransferServices{&scopedService<FileDialogs>(), &scopedService<BackgroundTaskManager>()};
    } catch (...) {
        qCDebug(lcLocal).noquote() << "No transfers without the app's services:" << failureText(std::current_exception());
        return std::nullopt;
    }
}

} // namespace

LocalBulkActions::LocalBulkActions(QWidget *page, LocalSelection *selection, Texts texts)
    : QObject(page)
    , m_page(page)
    , m_selection(selection)
    , m_texts(std::move(texts))
{
}

bool LocalBulkActions::addRow(const QString &rowPath)
{
    // An empty path means the press did not come from a row's own button. The result of
    // addForAction decides whether a cancel takes the row back out.
    return !rowPath.isEmpty() && m_selection->addForAction(rowPath);
}

void LocalBulkActions::takeBack(bool added, const QString &rowPath)
{
    if (added)
        m_selection->takeBack(rowPath);
}

bool LocalBulkActions::refusesOntoThemselves(const QStringList &sources, const QString &destination)
{
    const QStringList refused = localCopyGuard::ontoThemselves(sources, destination);
    if (refused.isEmpty())
        return false;
    SnackBar::show(m_page, localCopyGuard::refusalText(refused), SnackBar::Kind::failure);
    return true;
}

QCoro::Task<> LocalBulkActions::deleteSelected(QString rowPath)
{
    if (m_busy)
        co_return;
    const QPointer<LocalBulkActions> self(this);
    // Sets the flag now and clears it when the coroutine ends on any path, the early returns below
    // included.
    const BusyFlow busy(m_busy, this);
    const bool added = addRow(rowPath);
    ConfirmDialog::Content question;
    question.icon = LocalPageStyle::icon(QStringLiteral("delete"));
    // The count is read after addRow. A row's delete pressed with two other rows selected reads
    // "Delete 3 folders?" when deleteNoun is "folders".
    question.title = QStringLiteral("Delete %1 %2?").arg(m_selection->size()).arg(m_texts.deleteNoun);
    question.message = QStringLiteral("This action cannot be undone.");
    question.confirmText = QStringLiteral("Delete");
    question.destructive = true;
    const bool yes = co_await ConfirmDialog::ask(m_page, question);
    if (!self)
        co_return;
    if (!yes) {
        takeBack(added, rowPath);
        co_return;
    }
    const QStringList paths = m_selection->selectedPaths();
    const auto deletion = [paths] { return deleteLocalEntries(paths); };
    QStringList failed;
    try {
        // The worker returns the paths it could not delete. If it throws, every path counts as
        // failed.
        failed = co_await runBlocking(deletion);
    } catch (const std::exception &failure) {
        qCDebug(lcLocal) << "Delete failed:" << failure.what();
        failed = paths;
    }
    if (!self)
        co_return;
    if (!failed.isEmpty()) {
        qCDebug(lcLocal).noquote() << "Could not delete" << failed.join(QStringLiteral(", "));
        SnackBar::show(m_page, QStringLiteral("%1 could not be deleted").arg(failed.size()), SnackBar::Kind::failure);
    }
    // Even after a partial failure the selection is cleared and deleted is emitted, so the page
    // lists the folder again and shows what remains.
    m_selection->clear();
    emit deleted();
}

QCoro::Task<> LocalBulkActions::downloadSelected(QString rowPath)
{
    const std::optional<TransferServices> services = transferServices();
    if (m_busy || !services)
        co_return;
    FileDialogs *dialogs = services->dialogs;
    BackgroundTaskManager *manager = services->manager;
    const QPointer<LocalBulkActions> self(this);
    const BusyFlow busy(m_busy, this);
    const bool added = addRow(rowPath);
    const QString platformText;
    std::optional<QString> folder;
    bool failed = false;
    try {
        folder = co_await dialogs->chooseFolder(platformText);
    } catch (const std::exception &failure) {
        qCDebug(lcLocal) << "Choose folder failed:" << failure.what();
        failed = true;
    }
    if (!self)
        co_return;
    // A failed dialog leaves folder empty, so after the snack bar the flow falls through to the
    // cancel path below.
    if (failed)
        SnackBar::show(m_page, folderDialogFailure, SnackBar::Kind::failure);
    const QStringList paths = m_selection->selectedPaths();
    // Having no folder chosen, or a copy that would land on its own source, counts as a cancel:
    // the row is taken back and nothing is queued.
    if (!folder || refusesOntoThemselves(paths, *folder)) {
        takeBack(added, rowPath);
        co_return;
    }
    manager->addDownloadTasks(*folder, paths);
    SnackBar::show(m_page, QStringLiteral("%1 %2 queued for download").arg(paths.size()).arg(m_texts.downloadNoun),
                   SnackBar::Kind::success);
    m_selection->clear();
}

QCoro::Task<> LocalBulkActions::uploadInto(QString folder)
{
    const std::optional<TransferServices> services = transferServices();
    if (m_busy || !services)
        co_return;
    FileDialogs *dialogs = services->dialogs;
    BackgroundTaskManager *manager = services->manager;
    const QPointer<LocalBulkActions> self(this);
    const BusyFlow busy(m_busy, this);
    const QList<FileTypeGroup> anyType;
    QStringList files;
    bool failed = false;
    try {
        files = co_await dialogs->openFiles(anyType);
    } catch (const std::exception &failure) {
        qCDebug(lcLocal) << "Open files failed:" << failure.what();
        failed = true;
    }
    if (self && failed)
        SnackBar::show(m_page, fileDialogFailure, SnackBar::Kind::failure);
    // Upload has no row to take back, so an empty pick, a dialog failure or a refusal just ends
    // the flow. The self check comes first because refusesOntoThemselves uses the page.
    if (!self || files.isEmpty() || refusesOntoThemselves(files, folder))
        co_return;
    manager->addUploadTasks(folder, files);
    SnackBar::show(m_page, QStringLiteral("%1 files queued for upload").arg(files.size()), SnackBar::Kind::success);
}
