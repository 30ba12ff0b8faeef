/*
 * A confirmation dialog whose confirmed() signal runs one deletion coroutine. onDelete ignores
 * presses while the dialog is busy or after a successful deletion. deleteEntry marks the dialog
 * busy and awaits the subclass's send(). On success it closes the dialog soon; otherwise it clears
 * busy and shows a toast. A QPointer is checked after the await, because the dialog can be
 * destroyed while the request runs.
 */
#include "widgets/catalogue/catalogue_delete_dialog.h"

#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/catalogue/catalogue_logging.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int dialogHeight = 180;

} // namespace

CatalogueDeleteDialog::CatalogueDeleteDialog(const QString &title, QString failure, QWidget *parent)
    : CatalogueDialogFrame(QStringLiteral("Are you sure ?"), QStringLiteral("Delete"), dialogHeight, parent)
    , m_failure(std::move(failure))
{
    TextMontserrat::Style style;
    style.size = 14;
    style.color = QColor(0x75, 0x75, 0x75);
    style.lineLimit = 3;
    style.overflow = TextOverflow::Ellipsis;
    m_question = new TextMontserrat(QStringLiteral("Delete ") + title, style, this);
    body()->addWidget(m_question);
    body()->addStretch();
    connect(this, &CatalogueDialogFrame::confirmed, this, &CatalogueDeleteDialog::onDelete);
}

void CatalogueDeleteDialog::onDelete()
{
    if (isBusy() || m_deleted)
        return;
    (void)deleteEntry();
}

QCoro::Task<> CatalogueDeleteDialog::deleteEntry()
{
    const QPointer<CatalogueDeleteDialog> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        const Meta meta = co_await send();
        if (!self)
            co_return;
        // A missing success flag counts as a refusal, so the dialog stays open with the generic
        // toast.
        if (meta.success.value_or(false)) {
            m_deleted = true;
            closeSoon();
            co_return;
        }
        setBusy(false);
        showErrorMsg(QStringLiteral("Error"), this);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The log line runs even when the dialog is gone; only the interface steps after it need
    // `self`.
    qCDebug(lcCatalogue).noquote() << "Deleting failed:" << failureText(failure);
    if (!self)
        co_return;
    setBusy(false);
    showErrorMsg(failureSentence(failure, m_failure), this);
}
