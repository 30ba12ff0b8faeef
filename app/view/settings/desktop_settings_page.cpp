/*
 * Builds the settings page from three cards in a wrapping flow inside a scroll area, and keeps
 * their values current through refresh. refresh reads the stored user name, readDoctorId, the
 * DriveProvider backend and root path, m_syncFolder and the deleting flag. DeferredRefresh calls
 * it again whenever the DriveProvider it listens to changes. The buttons and tiles either switch
 * the DriveProvider page or start coroutines that choose the sync folder, log out or delete the
 * account. Each coroutine returns early while its flag shows a run in progress, and checks a
 * QPointer to the page after every await before touching members.
 */
#include "view/settings/desktop_settings_page.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "model/request/delete_account_request_body.h"
#include "model/response/delete_doctor_response_body.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "utils/failure_text.h"
#include "view/settings/info_row.h"
#include "view/settings/quick_action_tile.h"
#include "view/settings/settings_card.h"
#include "view/settings/settings_logging.h"
#include "widgets/action_button.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "widgets/focus_scroll.h"
#include "widgets/folder_choice.h"
#include "widgets/main_view_style.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"
#include "widgets/scoped_service.h"
#include "widgets/snack_bar.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// The preference key for the chosen sync folder. The constructor reads it once into m_syncFolder,
// and _selectSyncFolder writes it.
const QString syncPathKey = QStringLiteral("cloud_sync_path");

const ActionButton::Look filledLook{.fill = PanelStyle::dark, .text = Qt::white};

// The page fills the main view's rounded card: its scroll bars end where
// the card's edges stop being straight, clear of the corners.
void keepScrollBarsOffTheCorners(QAbstractScrollArea *scroll)
{
    // The radius is rounded up so a fractional radius still leaves the whole curve clear; a radius
    // of 13.5, for instance, gives 14 px.
    const int corner = int(std::ceil(MainViewStyle::pageCardRadius));
    for (const Qt::Alignment end : {Qt::AlignTop, Qt::AlignBottom, Qt::AlignLeft, Qt::AlignRight}) {
        auto *room = new QWidget;
        // Top and bottom spacers shorten the vertical bar by their height, while left and right
        // ones shorten the horizontal bar by their width.
        if (end & Qt::AlignVertical_Mask)
            room->setFixedHeight(corner);
        else
            room->setFixedWidth(corner);
        // The scroll area takes each spacer as a child, so the bare new above has an owner.
        scroll->addScrollBarWidget(room, end);
    }
}

} // namespace

// Every child widget is built in the initialiser list, so the accessors point at live widgets from
// the start. The lambdas capture this and start their coroutine on each click.
DesktopSettingsPage::DesktopSettingsPage(Logout logout, QWidget *parent)
    : QWidget(parent)
    , m_logout(std::move(logout))
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_syncFolder(prefs().getString(syncPathKey).value_or(QString()))
    , m_email(new InfoRow(QStringLiteral("Email"), QString()))
    , m_doctorId(new InfoRow(QStringLiteral("Doctor ID"), QString()))
    , m_platform(new InfoRow(QStringLiteral("Platform"), QStringLiteral("macOS desktop")))
    , m_mode(new InfoRow(QStringLiteral("Current mode"), QString()))
    , m_storageLine(new ElidedLabel(2, 13, 400, PanelStyle::grey))
    , m_syncFolderRow(new InfoRow(QStringLiteral("Sync folder"), QString()))
    , m_chooseFolder(new ActionButton(QStringLiteral("Choose Sync Folder"), PanelStyle::icon(QStringLiteral("folder_open")),
                                      filledLook, [this] { QCoro::Task<> choosing = _selectSyncFolder(); }))
    , m_openCloudSync(new ActionButton(QStringLiteral("Open Cloud Sync"), PanelStyle::icon(QStringLiteral("sync")),
                                       filledLook, [this] { m_drive.updatePage(3); }))
    , m_home(new QuickActionTile(PanelStyle::icon(QStringLiteral("home")), QStringLiteral("Home"),
                                 QStringLiteral("Go back to the main dashboard"), false, [this] { m_drive.updatePage(1); }))
    , m_diseases(new QuickActionTile(PanelStyle::icon(QStringLiteral("medical")), QStringLiteral("Manage Diseases"),
                                     QStringLiteral("Edit diseases and lookup lists"), false,
                                     [this] { m_drive.updatePage(4); }))
    , m_categories(new QuickActionTile(CatalogueStyle::icon(QStringLiteral("category")), QStringLiteral("Categories"),
                                       QStringLiteral("Custom fields grouped by category"), false,
                                       [this] { m_drive.updatePage(5); }))
    , m_logoutTile(new QuickActionTile(PanelStyle::icon(QStringLiteral("logout")), QStringLiteral("Logout"),
                                       QStringLiteral("Sign out of this desktop session"), true,
                                       [this] { QCoro::Task<> asking = _showLogoutDialog(); }))
    , m_deleteTile(new QuickActionTile(PanelStyle::icon(QStringLiteral("delete")), QStringLiteral("Delete Account"),
                                       QStringLiteral("Permanently remove this account and sign out"), true,
                                       [this] { QCoro::Task<> asking = _showDeleteAccountDialog(); }))
{
    auto *account = new SettingsCard(420, QStringLiteral("Account"), PanelStyle::icon(QStringLiteral("person")));
    account->content()->addWidget(m_email);
    account->content()->addWidget(m_doctorId);
    account->content()->addWidget(m_platform);

    auto *storage = new SettingsCard(420, QStringLiteral("Storage"), PanelStyle::icon(QStringLiteral("cloud")));
    storage->content()->addWidget(m_mode);
    auto *line = new QHBoxLayout;
    // The storage line is indented by the label column plus an InfoRow's 8 px gap, 110 + 8 = 118
    // px, so it starts under the mode's value.
    line->setContentsMargins(InfoRow::labelWidth + 8, 0, 0, 0);
    line->addWidget(m_storageLine);
    storage->content()->addLayout(line);
    storage->content()->addWidget(m_syncFolderRow);
    auto *buttonArea = new QWidget;
    auto *buttons = new FlowLayout(10, 10, buttonArea);
    buttons->addWidget(m_chooseFolder);
    buttons->addWidget(m_openCloudSync);
    storage->content()->addSpacing(6);
    storage->content()->addWidget(buttonArea);

    // Four 200 px tiles and their gaps fill the card's row all but 9 px a
    // side, so five take two rows: the shortcuts, then the two that end the
    // session, none of them alone.
    auto *quick = new SettingsCard(860, QStringLiteral("Quick Actions"), PanelStyle::icon(QStringLiteral("grid")), 9);
    auto *tiles = new QGridLayout;
    tiles->setSpacing(14);
    tiles->addWidget(m_home, 0, 0);
    tiles->addWidget(m_diseases, 0, 1);
    tiles->addWidget(m_categories, 0, 2);
    tiles->addWidget(m_logoutTile, 1, 0);
    tiles->addWidget(m_deleteTile, 1, 1);
    // Column 3 takes all spare width, so the fixed-size tiles stay packed to the left instead of
    // spreading across the card.
    tiles->setColumnStretch(3, 1);
    quick->content()->addLayout(tiles);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addWidget(makePlainLabel(QStringLiteral("Settings"), 28, 700, PanelStyle::dark, nullptr));
    column->addSpacing(6);
    column->addWidget(makePlainLabel(QStringLiteral("Manage your account, storage preferences, and desktop shortcuts."), 15,
                                    400, PanelStyle::grey, nullptr));
    column->addSpacing(28);
    auto *cardArea = new QWidget;
    auto *cards = new FlowLayout(20, 20, cardArea);
    cards->addWidget(account);
    cards->addWidget(storage);
    cards->addWidget(quick);
    column->addWidget(cardArea);
    // The trailing stretch keeps the cards at the top when the page is taller than its content.
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(scroll);
    scroll->setWidgetResizable(true);
    // A page narrower than the widest card scrolls sideways rather than
    // cutting it off.
    scroll->setWidget(content);
    keepScrollBarsOffTheCorners(scroll);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The first refresh runs at once, so the rows are filled before any change arrives from the
    // DriveProvider being listened to.
    m_refresh->listen(&m_drive);
    refresh();
}

QString DesktopSettingsPage::storageLine() const
{
    return m_storageLine->text();
}

// Every shown value is rebuilt from its source on each call, so repeated calls are harmless. That
// is why the coroutines simply call it after changing state.
void DesktopSettingsPage::refresh()
{
    m_email->setValue(prefs().getString(QStringLiteral("userName")).value_or(QStringLiteral("Unknown email")));
    const std::optional<qint64> doctorId = readDoctorId();
    // An absent doctor ID shows "Not available" instead of an empty value.
    m_doctorId->setValue(doctorId ? QString::number(*doctorId) : QStringLiteral("Not available"));
    const bool device = m_drive.backend() == StorageBackend::device;
    m_mode->setValue(device ? QStringLiteral("Device storage") : QStringLiteral("Cloud storage"));
    const QString root = m_drive.deviceRootPath();
    // In device mode, the line shows the root path, or a sentence when the path is empty. Any
    // other backend gets the cloud sentence.
    if (device)
        m_storageLine->setText(root.isEmpty() ? QStringLiteral("Files are currently stored on this device.") : root);
    else
        m_storageLine->setText(QStringLiteral("Files are currently stored in your cloud workspace."));
    m_syncFolderRow->setValue(m_syncFolder.isEmpty() ? QStringLiteral("Not selected") : m_syncFolder);
    // The delete tile's title follows m_deleting, so _deleteAccount refreshes both when it sets
    // the flag and when it clears it.
    m_deleteTile->setTitle(m_deleting ? QStringLiteral("Deleting...") : QStringLiteral("Delete Account"));
}

QCoro::Task<> DesktopSettingsPage::_selectSyncFolder()
{
    // m_choosing makes a second press do nothing while the folder dialog or the sync root setup is
    // still running.
    if (m_choosing)
        co_return;
    const QPointer<DesktopSettingsPage> self(this);
    // The DriveProvider is taken into a local reference before the awaits, so the second await
    // reaches it without going through the page.
    DriveProvider &drive = m_drive;
    m_choosing = true;
    const QPointer<QWidget> context(this);
    const QString confirmText = QStringLiteral("Use Folder");
    const std::optional<QString> chosen = co_await chooseFolder(context, confirmText);
    // If the page was destroyed while the dialog was open, this returns without touching any
    // member.
    if (!self)
        co_return;
    // A cancelled dialog only clears the guard; nothing is stored.
    if (!chosen) {
        m_choosing = false;
        co_return;
    }
    QString failure;
    try {
        // The path is saved before the sync root is configured. An exception from either step is
        // caught and turned into text, and m_syncFolder changes only when both steps succeed.
        prefs().setString(syncPathKey, *chosen);
        co_await drive.configureDesktopSyncRoot();
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // The guard is cleared on both outcomes, as long as the page still exists.
    m_choosing = false;
    if (!failure.isEmpty()) {
        qCDebug(lcSettings).noquote() << QStringLiteral("Choosing the sync folder failed: %1").arg(failure);
        SnackBar::show(this, QStringLiteral("Could not set the sync folder: %1").arg(failure), SnackBar::Kind::failure,
                       snackBarMs);
        co_return;
    }
    // Only on success does the page adopt the folder and repaint its row.
    m_syncFolder = *chosen;
    refresh();
    SnackBar::show(this, QStringLiteral("Sync folder updated"), SnackBar::Kind::success, snackBarMs);
}

QCoro::Task<> DesktopSettingsPage::_showLogoutDialog()
{
    // The dialog is skipped while a logout is running. _logout checks the same flag again because
    // _deleteAccount also reaches it.
    if (m_loggingOut)
        co_return;
    const QPointer<DesktopSettingsPage> self(this);
    ConfirmDialog::Content question;
    question.icon = PanelStyle::icon(QStringLiteral("logout"));
    question.title = QStringLiteral("Logout");
    question.message = QStringLiteral("Are you sure you want to logout from this desktop app?");
    question.confirmText = QStringLiteral("Logout");
    question.destructive = true;
    const bool confirmed = co_await ConfirmDialog::ask(this, question);
    if (!self || !confirmed)
        co_return;
    co_await _logout();
}

QCoro::Task<> DesktopSettingsPage::_logout()
{
    if (m_loggingOut)
        co_return;
    const QPointer<DesktopSettingsPage> self(this);
    // The flag is set before the await, so a second call arriving during the logout returns at
    // once.
    m_loggingOut = true;
    const QPointer<QWidget> from(this);
    // The Logout callback given to the constructor does the work, with this page as `from`.
    co_await m_logout(from);
    // The flag is cleared only if the page survived, since ending the session may destroy it.
    if (self)
        m_loggingOut = false;
}

QCoro::Task<> DesktopSettingsPage::_showDeleteAccountDialog()
{
    // Deletion is refused while a deletion or a logout is in flight.
    if (m_deleting || m_loggingOut)
        co_return;
    const QPointer<DesktopSettingsPage> self(this);
    ConfirmDialog::Content question;
    question.icon = PanelStyle::icon(QStringLiteral("delete"));
    question.title = QStringLiteral("Delete account");
    question.message = QStringLiteral("This will permanently delete your Vandro account and associated data. This action "
                                      "cannot be undone.");
    question.confirmText = QStringLiteral("Delete Account");
    question.destructive = true;
    const bool confirmed = co_await ConfirmDialog::ask(this, question);
    if (!self || !confirmed)
        co_return;
    co_await _deleteAccount();
}

QCoro::Task<> DesktopSettingsPage::_deleteAccount()
{
    if (m_deleting)
        co_return;
    const QPointer<DesktopSettingsPage> self(this);
    // Setting the flag and refreshing before the request makes the tile read "Deleting..." for as
    // long as the call runs.
    m_deleting = true;
    refresh();
    DeleteAccountRequestBody body;
    body.confirm_delete = true;
    // If the call throws, `answer` stays empty and `failure` carries the text instead.
    std::optional<DeleteDoctorResponseBody> answer;
    QString failure;
    try {
        answer = co_await scopedService<NetworkRepository>().deleteAccountAPI(body);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // After the await, the page may be gone; then neither the flag nor the widgets are touched.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        qCDebug(lcSettings).noquote() << QStringLiteral("Delete account failed: %1").arg(failure);
        SnackBar::show(this, QStringLiteral("Delete account failed: %1").arg(failure), SnackBar::Kind::failure,
                       snackBarMs);
    } else if (answer->meta.success.value_or(false)) {
        SnackBar::show(this, QStringLiteral("Account deleted successfully"), SnackBar::Kind::success, snackBarMs);
        // A successful deletion ends the session through _logout, which may destroy the page.
        // Hence the second check before the flag is cleared.
        co_await _logout();
        if (!self)
            co_return;
    } else {
        // The server's message is shown when present and non-empty; otherwise a generic text is
        // used.
        const QString message = answer->meta.message.value_or(QString());
        SnackBar::show(this, message.isEmpty() ? QStringLiteral("Failed to delete account") : message,
                       SnackBar::Kind::failure, snackBarMs);
    }
    // Every path on which the page survives ends here, so the flag is cleared and the tile's title
    // restored.
    m_deleting = false;
    refresh();
}
