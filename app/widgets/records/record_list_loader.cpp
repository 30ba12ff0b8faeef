/*
 * Reloads the record list from the server and reports the start and end of each reload through
 * signals. Each reload takes a ticket from the load guard. After the await, only the newest
 * ticket's reload may touch the list, the failure text or the reloading flag, and nothing touches
 * a loader that has been destroyed.
 */
#include "widgets/records/record_list_loader.h"

#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/records/add_logging.h"
#include "widgets/scoped_service.h"

#include <QPointer>

#include <exception>

RecordListLoader::RecordListLoader(RecordList::SearchFields fields, QObject *parent)
    : QObject(parent)
    , m_list(fields)
{
}

QCoro::Task<> RecordListLoader::reload()
{
    const QPointer<RecordListLoader> self(this);
    // The ticket is taken before the list is cleared, so any earlier reload still waiting becomes
    // stale.
    const LoadGuard::Ticket ticket = m_loads.begin();
    m_list.clear();
    m_failure.clear();
    m_reloading = true;
    emit changed();
    try {
        NetworkRepository &repository = scopedService<NetworkRepository>();
        ListPatientsRequest request;
        request.doctor_id = readDoctorId();
        ListPatientsResponse response = co_await repository.listPatientsAPI(request);
        // A stale or orphaned reload returns without clearing m_reloading or emitting, leaving
        // that to the newest reload.
        if (!self || !m_loads.isNewest(ticket))
            co_return;
        // answered() is emitted before setResponse, as the header says the list takes the answer
        // next.
        emit answered();
        m_list.setResponse(std::move(response));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCDebug(lcAdd).noquote() << "Loading the records failed:" << failureText(failure);
        if (!self || !m_loads.isNewest(ticket))
            co_return;
        // The failure becomes the page's sentence, with the given text as the fallback.
        m_failure = failureSentence(failure, QStringLiteral("The server answered with an error. Please try again later."));
    }
    m_reloading = false;
    emit changed();
    emit ended();
}
