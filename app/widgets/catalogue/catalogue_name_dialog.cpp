/*
 * Handles the single request behind a name dialog. A press goes through the checks in submit, then
 * sendName awaits the subclass's send, and the answer's meta is either settled or recorded as a
 * failure. Three message sources are kept apart: the validation message, the server's refusal and
 * the failure text. shownMessage picks the first one that is set, so a validation message hides a
 * server message. Every edit clears all three. Busy state covers each request and is lifted on
 * every outcome but success, which instead marks the name accepted and closes the dialog.
 */
#include "widgets/catalogue/catalogue_name_dialog.h"

#include "framework/dialog_route.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/catalogue/catalogue_logging.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

CatalogueNameDialog::CatalogueNameDialog(const Texts &texts, const QString &name, int messageGap, QWidget *parent)
    : CatalogueDialogFrame(texts.title, texts.confirm, nameDialogHeight, parent)
    , m_texts(texts)
{
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(texts.hint);
    m_name->setFixedHeight(48);
    m_name->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid #E0E0E0; border-radius: 8px; padding: 0 12px;"
        " font-size: 12px; color: black; } QLineEdit:focus { border: 1px solid #041227; }"));
    // The text is set before textChanged is connected, so a starting name that is empty shows no
    // validation message.
    m_name->setText(name);
    // Only the button confirms.
    DialogRoute::keepEnterInField(m_name);
    body()->addWidget(m_name);
    body()->addSpacing(messageGap);
    m_messageLine = new QLabel(this);
    // Plain text, so a server message is shown exactly as written and never read as markup.
    m_messageLine->setTextFormat(Qt::PlainText);
    m_messageLine->setWordWrap(true);
    m_messageLine->setStyleSheet(QStringLiteral("color: #E53935; font-size: 13px; font-weight: 600;"));
    body()->addWidget(m_messageLine);
    body()->addStretch();

    connect(m_name, &QLineEdit::textChanged, this, &CatalogueNameDialog::onTextChanged);
    connect(this, &CatalogueDialogFrame::confirmed, this, &CatalogueNameDialog::submit);
}

QString CatalogueNameDialog::shownMessage() const
{
    if (m_validation)
        return *m_validation;
    if (m_serverMessage)
        return *m_serverMessage;
    return m_failure;
}

void CatalogueNameDialog::showMessage()
{
    m_messageLine->setText(shownMessage());
}

void CatalogueNameDialog::onTextChanged(const QString &text)
{
    // An empty field shows the typing message. Any edit also drops the server's refusal and the
    // failure, so a refused name may be sent again once it changes.
    m_validation = text.isEmpty() ? std::optional<QString>(m_texts.emptyWhileTyping) : std::nullopt;
    m_serverMessage.reset();
    m_failure.clear();
    showMessage();
}

void CatalogueNameDialog::submit()
{
    // One request at a time, and none once the name is saved.
    if (isBusy() || m_accepted)
        return;
    if (m_name->text().isEmpty()) {
        m_validation = m_texts.emptyOnConfirm;
        showMessage();
        return;
    }
    // A refused name has to be changed first.
    if (m_validation || m_serverMessage)
        return;
    // A refusal is kept as the failure text, not as validation, so it does not block the next
    // press; that press asks sendRefusal again.
    if (const std::optional<QString> refusal = sendRefusal()) {
        m_failure = *refusal;
        showMessage();
        return;
    }
    if (!m_texts.sendLog.isEmpty())
        qCDebug(lcCatalogue).noquote() << m_texts.sendLog;
    // Clears an earlier failure so the line is empty while the new request runs.
    m_failure.clear();
    showMessage();
    (void)sendName();
}

QCoro::Task<> CatalogueNameDialog::sendName()
{
    // The dialog may be destroyed while the request is awaited; the guard keeps settle and fail
    // from running on a deleted dialog.
    const QPointer<CatalogueNameDialog> self(this);
    setBusy(true);
    try {
        const Meta meta = co_await send(m_name->text());
        if (self)
            self->settle(meta);
    } catch (...) {
        if (self)
            self->fail(std::current_exception());
    }
}

void CatalogueNameDialog::settle(const Meta &meta)
{
    if (!meta.success) {
        // An answer that does not say success either way is treated as a failure, so the line
        // shows the failure sentence.
        fail(std::make_exception_ptr(std::runtime_error("The answer does not say whether the name was saved")));
        return;
    }
    if (*meta.success) {
        // Busy is not lifted on success, and with m_accepted set, submit ignores every later press
        // until the dialog closes.
        m_accepted = true;
        closeSoon();
        return;
    }
    setBusy(false);
    // Without a message the line stays empty and the next press sends again.
    if (meta.message && !meta.message->isEmpty())
        m_serverMessage = meta.message;
    showMessage();
}

void CatalogueNameDialog::fail(const std::exception_ptr &failure)
{
    qCDebug(lcCatalogue).noquote() << "Saving the name failed:" << failureText(failure);
    setBusy(false);
    // The texts' failure sentence is passed along with the caught failure to build what the line
    // shows.
    m_failure = failureSentence(failure, m_texts.failure);
    showMessage();
}
