/*
 * Dialog that adds a disease or renames the one it is given. Edits to the field reset the messages
 * and flag an empty name. submit checks the busy, accepted and message states, then starts the add
 * or edit coroutine. Each coroutine marks the frame busy, sends the request, and passes the meta
 * answer to settle or any exception to fail, but only while the dialog still exists. Three message
 * sources are kept apart, and shownMessage picks one by priority: validation first, then the
 * server's refusal, then the failure.
 */
#include "view/manage_diseases/desktop_add_diseases.h"

#include "controller/drive_logging.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "utils/failure_sentence.h"
#include "view/add/add_logging.h"
#include "view/home/scoped_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int dialogHeight = 231;
const QString emptyNameMessage = QStringLiteral("Please enter Disease Name");

} // namespace

DesktopAddDiseases::DesktopAddDiseases(std::optional<Disease> disease, QWidget *parent)
    : CatalogueDialogFrame(disease ? QStringLiteral("Update Diseases") : QStringLiteral("Add Diseases"),
                           disease ? QStringLiteral("Update") : QStringLiteral("Add"), dialogHeight, parent)
    , m_disease(std::move(disease))
{
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Enter Diseases Name"));
    m_name->setFixedHeight(48);
    m_name->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid #E0E0E0; border-radius: 8px; padding: 0 12px;"
        " font-size: 12px; color: black; } QLineEdit:focus { border: 1px solid #041227; }"));
    // The title may be absent, and the field then starts empty.
    if (m_disease)
        m_name->setText(m_disease->title.value_or(QString()));
    body()->addWidget(m_name);
    body()->addSpacing(10);
    m_messageLine = new QLabel(this);
    m_messageLine->setTextFormat(Qt::PlainText);
    m_messageLine->setWordWrap(true);
    m_messageLine->setStyleSheet(QStringLiteral("color: #E53935; font-size: 13px; font-weight: 600;"));
    body()->addWidget(m_messageLine);
    body()->addStretch();

    connect(m_name, &QLineEdit::textChanged, this, &DesktopAddDiseases::onTextChanged);
    connect(this, &CatalogueDialogFrame::confirmed, this, &DesktopAddDiseases::submit);
}

QString DesktopAddDiseases::shownMessage() const
{
    if (m_validation)
        return *m_validation;
    if (m_serverMessage)
        return *m_serverMessage;
    return m_failure;
}

void DesktopAddDiseases::showMessage()
{
    m_messageLine->setText(shownMessage());
}

void DesktopAddDiseases::onTextChanged(const QString &text)
{
    // Any edit clears the server's refusal and the last failure, so a changed name may be sent
    // again. Only a truly empty text sets validation here; a name of blanks only clears it and is
    // refused later in submit.
    m_validation = text.isEmpty() ? std::optional<QString>(emptyNameMessage) : std::nullopt;
    m_serverMessage.reset();
    m_failure.clear();
    showMessage();
}

void DesktopAddDiseases::submit()
{
    // One request at a time, and none once the disease is saved.
    if (isBusy() || m_accepted)
        return;
    const QString text = m_name->text();
    // Blanks only are refused, but the text sent is the untrimmed one: "  Flu " goes out as typed.
    if (text.trimmed().isEmpty()) {
        m_validation = emptyNameMessage;
        showMessage();
        return;
    }
    // A refused name has to be changed first.
    if (m_validation || m_serverMessage)
        return;
    qCDebug(lcAdd).noquote() << "Hit Update Disease API";
    m_failure.clear();
    showMessage();
    // The returned tasks are dropped. Each coroutine guards itself with a QPointer in case the
    // dialog is closed mid-request.
    if (m_disease)
        (void)editDiseaseMethod();
    else
        (void)addDiseaseMethod();
}

QCoro::Task<> DesktopAddDiseases::addDiseaseMethod()
{
    // Code after co_await must check self, since the dialog may be destroyed while the request
    // runs.
    const QPointer<DesktopAddDiseases> self(this);
    setBusy(true);
    try {
        AddDiseasesRequest request;
        request.doctor_id = readDoctorId();
        request.title = m_name->text();
        const AddDiseasesResponse response = co_await scopedService<NetworkRepository>().addDiseasesAPI(request);
        if (self)
            self->settle(response.meta);
    } catch (...) {
        if (self)
            self->fail(std::current_exception());
    }
}

QCoro::Task<> DesktopAddDiseases::editDiseaseMethod()
{
    const QPointer<DesktopAddDiseases> self(this);
    setBusy(true);
    try {
        EditDiseasesRequest request;
        request.disease_id = m_disease->id;
        request.title = m_name->text();
        const EditDiseasesResponse response = co_await scopedService<NetworkRepository>().editDiseasesAPI(request);
        if (self)
            self->settle(response.meta);
    } catch (...) {
        if (self)
            self->fail(std::current_exception());
    }
}

void DesktopAddDiseases::settle(const Meta &meta)
{
    if (!meta.success) {
        // An answer with no success flag is handled as if the request had thrown.
        fail(std::make_exception_ptr(std::runtime_error("The answer does not say whether the disease was saved")));
        return;
    }
    if (*meta.success) {
        // The frame stays busy and m_accepted blocks submit until closeSoon leaves the route.
        m_accepted = true;
        closeSoon();
        return;
    }
    // On a refusal, busy ends so the name can be changed and sent again.
    setBusy(false);
    // Without a message the line stays empty and the next press sends again.
    if (meta.message && !meta.message->isEmpty())
        m_serverMessage = meta.message;
    showMessage();
}

void DesktopAddDiseases::fail(const std::exception_ptr &failure)
{
    // failureText goes to the log, while failureSentence gives the user text with this fallback.
    qCDebug(lcAdd).noquote() << "Saving the disease failed:" << failureText(failure);
    setBusy(false);
    m_failure = failureSentence(failure, QStringLiteral("The disease could not be saved. Please try again."));
    showMessage();
}
