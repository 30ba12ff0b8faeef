/*
 * Confirmation dialog that deletes one record. A press of Delete creates a RecordDeletion,
 * announces it through deletionStarted and then starts it. Its ended signal either shows the
 * failure or, after the dialogs' close delay, leaves the route with true. Cancel leaves the route
 * with an empty result.
 */
#include "widgets/records/delete_patients.h"

#include "framework/route.h"
#include "widgets/records/record_deletion.h"
#include "widgets/show_msg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DeletePatients::DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent)
    : DialogFrame(QStringLiteral("Are you sure ?"), QStringLiteral("Delete"), parent)
    , m_folderId(std::move(folderId))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    const QSize box(341, 180);
    setBoxSizes(box, box);
    setNavyWhenNarrow(false);

    body()->setContentsMargins(30, 10, 30, 0);
    auto *text = new QLabel(QStringLiteral("Delete ") + m_patientName);
    // Plain text, so a name containing markup is shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 14px;"));
    body()->addWidget(text, 0, Qt::AlignTop);
    body()->addStretch();

    connect(cancelButton(), &QPushButton::clicked, this, [this] { finish(QVariant()); });
    connect(actionButton(), &QPushButton::clicked, this, &DeletePatients::onDelete);
}

DeletePatients::~DeletePatients() = default;

QAbstractButton *DeletePatients::deleteButton() const
{
    return actionButton();
}

void DeletePatients::onDelete()
{
    // One deletion at a time, and none after one has succeeded.
    if (isBusy() || m_deleted)
        return;
    m_failure.clear();
    setBusy(true);
    // Created without a parent and handed out through deletionStarted, so it can run on after the
    // dialog closes.
    auto *deletion = new RecordDeletion;
    connect(deletion, &RecordDeletion::ended, this, &DeletePatients::onDeletionEnded);
    // Emitted before start(), so a listener can connect before the deletion begins.
    emit deletionStarted(deletion);
    deletion->start(m_folderId, m_patientId);
}

void DeletePatients::onDeletionEnded(bool deleted, const QString &failure)
{
    setBusy(false);
    if (!deleted) {
        fail(failure);
        return;
    }
    // Set before the pause, so a press of Delete during the close delay does nothing.
    m_deleted = true;
    QTimer::singleShot(DialogFrame::closeDelayMs, this, [this] { finish(true); });
}

void DeletePatients::fail(const QString &message)
{
    m_failure = message;
    showErrorMsg(message, this);
}

void DeletePatients::finish(const QVariant &result)
{
    // Outside a route the result is dropped and the dialog stays open.
    if (Route *route = Route::of(this))
        route->leave(result);
}
