/*
 * Deletes a sub-folder through the scoped DriveProvider when the dialog runs _delete. m_deleting
 * and m_deleted turn away repeated presses. A failure is shown in place and allows another try; a
 * success waits closeDelayMs, then leaves the route with true.
 */
#include "view/details/delete_folder.h"

#include "controller/drive_provider.h"
#include "framework/route.h"
#include "utils/failure_text.h"
#include "widgets/scoped_service.h"
#include "widgets/show_msg.h"

#include <QCoroTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

DeleteFolder::DeleteFolder(QString title, QString path, QString name, QWidget *parent)
    : DeleteEntryDialog(title, std::move(name), parent)
    , m_path(std::move(path))
{
}

QCoro::Task<> DeleteFolder::_delete()
{
    // One deletion at a time, and none after it has succeeded.
    if (m_deleting || m_deleted)
        co_return;
    const QPointer<DeleteFolder> self(this);
    m_deleting = true;
    const QString path = m_path;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        co_await drive.deleteFolder(path);
    } catch (...) {
        const QString failure = ::failureText(std::current_exception());
        if (!self)
            co_return;
        m_deleting = false;
        showErrorMsg(QStringLiteral("Delete failed: ") + failure, this);
        co_return;
    }
    if (!self)
        co_return;
    m_deleting = false;
    m_deleted = true;
    // A local single-shot timer is awaited as a pause, and self is checked again after it because
    // the dialog can close during the wait.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(closeDelayMs);
    co_await pause;
    if (!self)
        co_return;
    if (Route *route = Route::of(this))
        route->leave(true);
}
