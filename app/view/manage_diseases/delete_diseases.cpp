#include "view/manage_diseases/delete_diseases.h"

#include "controller/drive_logging.h"
#include "services/api/network_repository.h"
#include "utils/failure_sentence.h"
#include "view/add/add_logging.h"
#include "view/home/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int dialogHeight = 180;

} // namespace

DeleteDiseases::DeleteDiseases(qint64 id, QString title, QWidget *parent)
    : CatalogueDialogFrame(QStringLiteral("Are you sure ?"), QStringLiteral("Delete"), dialogHeight, parent)
    , m_id(id)
{
    TextMontserrat::Style style;
    style.size = 14;
    style.color = QColor(0x75, 0x75, 0x75);
    style.lineLimit = 3;
    style.overflow = TextOverflow::Ellipsis;
    m_question = new TextMontserrat(QStringLiteral("Delete ") + title, style, this);
    body()->addWidget(m_question);
    body()->addStretch();
    connect(this, &CatalogueDialogFrame::confirmed, this, &DeleteDiseases::onDelete);
}

void DeleteDiseases::onDelete()
{
    if (isBusy() || m_deleted)
        return;
    (void)deleteDiseases();
}

QCoro::Task<> DeleteDiseases::deleteDiseases()
{
    const QPointer<DeleteDiseases> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        DeleteDiseasesRequest request;
        request.disease_id = m_id;
        const DeleteDiseasesResponse response = co_await scopedService<NetworkRepository>().deleteDiseasesAPI(request);
        if (!self)
            co_return;
        if (response.meta.success.value_or(false)) {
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
    qCDebug(lcAdd).noquote() << "Deleting the disease failed:" << failureText(failure);
    if (!self)
        co_return;
    setBusy(false);
    showErrorMsg(failureSentence(failure, QStringLiteral("The disease could not be deleted.")), this);
}
