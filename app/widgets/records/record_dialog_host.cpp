/*
 * Shows record dialogs as routes on the context's navigator and calls back the page once each one
 * is finished with. Both coroutines record the latest save or deletion the dialog reports, and
 * await the route's push until it leaves. If that job is still running, the callback waits for its
 * ended signal. A page that has gone away meanwhile hears nothing. show() uses the record dialog
 * frame and closes on a tap outside; showDelete() ignores such taps and passes on whether the
 * record was deleted.
 */
#include "widgets/records/record_dialog_host.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "widgets/records/delete_patients.h"
#include "widgets/records/record_deletion.h"
#include "widgets/records/record_dialog.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_save.h"

#include <QPointer>

#include <memory>

namespace RecordDialogHost {

namespace {

QCoro::Task<> hostDialog(Navigator *navigator, QPointer<QWidget> context, QWidget *content, std::optional<QSize> box,
                         std::function<void()> onClosed)
{
    // Shared between the signal handler and the coroutine. The QPointer turns null once the save
    // deletes itself, and a newer save replaces an older one.
    auto latest = std::make_shared<QPointer<RecordSave>>();
    if (auto *dialog = qobject_cast<RecordDialog *>(content))
        QObject::connect(dialog, &RecordDialog::saveStarted, context, [latest](RecordSave *save) { *latest = save; });
    auto *route = new DialogRoute(new RecordDialogFrame(content, box), DialogRoute::ScrimTap::Closes);
    // Resumes only when the route has left the navigator.
    co_await navigator->push(route);
    // The page was deleted while the dialog was open, so there is no one to tell.
    if (!context)
        co_return;
    const QPointer<RecordSave> running = *latest;
    // A save outliving the dialog defers the callback to its end, so the page reloads after the
    // record exists.
    if (running && running->isRunning()) {
        QObject::connect(running, &RecordSave::ended, context, [onClosed] { onClosed(); });
        co_return;
    }
    onClosed();
}

QCoro::Task<> hostDelete(Navigator *navigator, QPointer<QWidget> context, DeletePatients *dialog,
                         std::function<void(bool)> onClosed)
{
    auto latest = std::make_shared<QPointer<RecordDeletion>>();
    QObject::connect(dialog, &DeletePatients::deletionStarted, context,
                     [latest](RecordDeletion *deletion) { *latest = deletion; });
    // Taps on the scrim do not close the delete dialog.
    auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
    const QVariant result = co_await navigator->push(route);
    if (!context)
        co_return;
    // True only when the dialog closed itself after the deletion.
    const bool deleted = result.toBool();
    // Cancel may close the dialog while the deletion goes on: the page
    // hears of it once the deletion has ended.
    const QPointer<RecordDeletion> running = *latest;
    if (running && running->isRunning()) {
        QObject::connect(running, &RecordDeletion::ended, context, [onClosed, deleted] { onClosed(deleted); });
        co_return;
    }
    onClosed(deleted);
}

} // namespace

void show(QWidget *context, QWidget *content, std::optional<QSize> box, std::function<void()> onClosed)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        // With no navigator the content would have no owner, so it is freed here and onClosed
        // never runs.
        delete content;
        return;
    }
    (void)hostDialog(navigator, context, content, box, std::move(onClosed));
}

void showDelete(QWidget *context, QString folderId, QString patientId, QString patientName,
                std::function<void(bool deleted)> onClosed)
{
    Navigator *navigator = Navigator::of(context);
    // Nothing is created and onClosed never runs.
    if (!navigator)
        return;
    auto *dialog = new DeletePatients(std::move(folderId), std::move(patientId), std::move(patientName));
    (void)hostDelete(navigator, context, dialog, std::move(onClosed));
}

} // namespace RecordDialogHost
