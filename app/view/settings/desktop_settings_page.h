#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ActionButton;
class DeferredRefresh;
class DriveProvider;
class ElidedLabel;
class InfoRow;
class QLabel;
class QuickActionTile;

// Page 6 of the main view: who is signed in and where the documents are
// kept, the choice of the local sync folder, shortcuts to the home page,
// the sync centre, the disease library and the categories, the logout and
// the deletion of the account. The sync folder is read once, when the page is made; the
// rest follows every change of DriveProvider.
class DesktopSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int snackBarMs = 4000;

    // Ends the session from `from`: stops the syncs, signs out and shows the
    // screen a session ends on. The shell, which knows that screen, gives it.
    using Logout = std::function<QCoro::Task<>(QPointer<QWidget> from)>;

    explicit DesktopSettingsPage(Logout logout, QWidget *parent = nullptr);

    const QString &syncFolder() const { return m_syncFolder; }
    bool isDeleting() const { return m_deleting; }

    InfoRow *emailRow() const { return m_email; }
    InfoRow *doctorIdRow() const { return m_doctorId; }
    InfoRow *platformRow() const { return m_platform; }
    InfoRow *modeRow() const { return m_mode; }
    QString storageLine() const;
    InfoRow *syncFolderRow() const { return m_syncFolderRow; }
    ActionButton *chooseFolderButton() const { return m_chooseFolder; }
    ActionButton *openCloudSyncButton() const { return m_openCloudSync; }
    QuickActionTile *homeTile() const { return m_home; }
    QuickActionTile *diseasesTile() const { return m_diseases; }
    QuickActionTile *categoriesTile() const { return m_categories; }
    QuickActionTile *logoutTile() const { return m_logoutTile; }
    QuickActionTile *deleteTile() const { return m_deleteTile; }

private:
    void refresh();
    QCoro::Task<> _selectSyncFolder();
    QCoro::Task<> _showLogoutDialog();
    QCoro::Task<> _logout();
    QCoro::Task<> _showDeleteAccountDialog();
    QCoro::Task<> _deleteAccount();

    Logout m_logout;
    DriveProvider &m_drive;
    DeferredRefresh *m_refresh;
    QString m_syncFolder;
    bool m_deleting = false;
    bool m_choosing = false;
    bool m_loggingOut = false;

    InfoRow *m_email;
    InfoRow *m_doctorId;
    InfoRow *m_platform;
    InfoRow *m_mode;
    ElidedLabel *m_storageLine;
    InfoRow *m_syncFolderRow;
    ActionButton *m_chooseFolder;
    ActionButton *m_openCloudSync;
    QuickActionTile *m_home;
    QuickActionTile *m_diseases;
    QuickActionTile *m_categories;
    QuickActionTile *m_logoutTile;
    QuickActionTile *m_deleteTile;
};
