/*
 * Runs the deletion behind the file confirmation dialog. _delete trims the stored path and asks
 * the scoped DriveProvider to delete it, while setLoading keeps the dialog busy. It then leaves
 * its route with true or with the failure's text.
 */
#include "view/details/delete_file.h"

#include "controller/drive_provider.h"
#include "framework/route.h"
#include "utils/failure_text.h"
#include "widgets/scoped_service.h"

#include <QPointer>
#include <QPushButton>

DeleteFile::DeleteFile(QString name, QString path, QWidget *parent)
    : DeleteEntryDialog(QStringLiteral("Are you sure ?"), std::move(name), parent)
    , m_path(std::move(path))
{
    setCancelColour(bodyColour());
}

void DeleteFile::setLoading(bool loading)
{
    m_isLoading = loading;
    setBusy(loading);
    cancelButton()->setEnabled(!loading);
    actionButton()->setEnabled(!loading);
}

QCoro::Task<> DeleteFile::_delete()
{
    if (m_isLoading)
        co_return;
    const QString path = m_path.trimmed();
    if (path.isEmpty()) {
        if (Route *route = Route::of(this))
            route->leave();
        co_return;
    }
    // The QPointer turns null if the dialog is destroyed during the await, so nothing is touched
    // on an object that is gone.
    const QPointer<DeleteFile> self(this);
    setLoading(true);
    QString failure;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        co_await drive.deleteFileByPath(path);
    } catch (...) {
        failure = ::failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // The dialog stays busy while it goes: nothing more is pressed in it.
    Route *route = Route::of(this);
    // With no route to leave there is nowhere to report, so the dialog is made pressable again
    // rather than left busy.
    if (!route) {
        setLoading(false);
        co_return;
    }
    route->leave(failure.isEmpty() ? QVariant(true) : QVariant(failure));
}
