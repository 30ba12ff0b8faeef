/*
 * Runs HTTP exchanges with libcurl on one worker thread per CurlTransfer and hands each answer
 * back through a QPromise future. start queues an exchange under a mutex and wakes the worker. The
 * run loop begins queued exchanges on a libcurl multi handle, or parks one whose `after` ticket is
 * still under way, then drives the transfers and concludes each exchange that is finished,
 * cancelled or silent too long, which starts the exchanges waiting on it. Callbacks stream the
 * request body from a QIODevice and pass received bytes to `write` or keep them up to `keepLimit`,
 * recording a thrown exception in the answer.
 */
#include "platform/http/curl_transfer.h"

#include <QPromise>

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How much is taken off the socket, and written, at once.
constexpr long receiveBufferBytes = 256 * 1024;
// A body up to this size goes out with the head, in one piece.
constexpr qint64 smallBodyBytes = 64 * 1024;
// Connections kept open for later exchanges.
constexpr long keptConnections = 4;
// With nothing under way the worker sleeps until it is woken.
constexpr int idleWaitMs = INT_MAX;

// One exchange on the worker.
struct CurlExchange {
    // At least 1 once queued by start; 0 stays on an exchange refused before queueing and, as
    // `after`, means no predecessor.
    quint64 ticket = 0;
    CurlTransfer::Request request;
    // Started in Engine::start and finished only in settle.
    QPromise<CurlTransfer::Answer> promise;
    // Filled by the callbacks while the exchange runs and by finish at its end; settle hands a
    // copy to the promise.
    CurlTransfer::Answer answer;
    // Null until begin creates it; it must be removed from the multi handle before the exchange is
    // destroyed, as conclude and stop do.
    CURL *handle = nullptr;
    // Passed to CURLOPT_HTTPHEADER, so it must live as long as the handle; the destructor frees
    // both together.
    curl_slist *headers = nullptr;
    // Device position where a streamed body starts, so a rewind to offset 0 seeks back here rather
    // than to the device's start.
    qint64 bodyStart = 0;
    bool headOver = false;   // a head-only exchange has its head
    // Refreshed by every callback and again in begin; the inactivity limit measures silence from
    // it.
    Clock::time_point lastActivity = Clock::now();

    CurlExchange() = default;
    CurlExchange(const CurlExchange &) = delete;
    CurlExchange &operator=(const CurlExchange &) = delete;
    ~CurlExchange()
    {
        if (handle)
            curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }
};

long statusOf(CURL *handle)
{
    // 0 until libcurl has read a status line.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

size_t receiveHead(char *data, size_t size, size_t count, void *context)
{
    auto &exchange = *static_cast<CurlExchange *>(context);
    const size_t bytes = size * count;
    exchange.lastActivity = Clock::now();
    // libcurl passes one header line per call; the blank line that ends a head starts with CR or
    // LF.
    const bool headEnds = bytes == 0 || data[0] == '\r' || data[0] == '\n';
    // The head of an interim answer (1xx) ends before the real one.
    if (!headEnds || statusOf(exchange.handle) < 200)
        return bytes;
    // The exchange is cut here on purpose; finish sees headOver and reports no error although
    // libcurl ends with a write failure.
    if (exchange.request.headOnly) {
        exchange.headOver = true;
        return 0; // anything short of `bytes` ends the exchange
    }
    // `begin` hears the announced length, -1 when there is none, before any body byte and only for
    // a 200 answer; bodies of other statuses are kept in the answer.
    if (exchange.request.begin && statusOf(exchange.handle) == 200) {
        try {
            curl_off_t length = -1;
            curl_easy_getinfo(exchange.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            exchange.request.begin(qint64(length));
        } catch (...) {
            // An exception must not unwind through libcurl's C frames, so it is stored in the
            // answer and the exchange ends by returning short.
            exchange.answer.writeFailure = std::current_exception();
            return 0;
        }
    }
    return bytes;
}

size_t receiveBody(char *data, size_t size, size_t count, void *context)
{
    auto &exchange = *static_cast<CurlExchange *>(context);
    const size_t bytes = size * count;
    CurlTransfer::Answer &answer = exchange.answer;
    exchange.lastActivity = Clock::now();
    // A 200 body streams to `write` when one is set; any other body, error bodies included, is
    // kept in the answer.
    if (exchange.request.write && statusOf(exchange.handle) == 200) {
        try {
            exchange.request.write(data, qint64(bytes));
        } catch (...) {
            answer.writeFailure = std::current_exception();
            return 0;
        }
        answer.received += qint64(bytes);
        return bytes;
    }
    const qint64 limit = exchange.request.keepLimit;
    // A negative keepLimit means no cap. E.g. with keepLimit 10, 8 bytes kept and 5 arriving, 2
    // more are kept, overLimit is set and the exchange ends.
    if (limit >= 0 && answer.body.size() + qint64(bytes) > limit) {
        answer.body.append(data, qsizetype(limit - answer.body.size()));
        answer.overLimit = true;
        return 0;
    }
    answer.body.append(data, qsizetype(bytes));
    answer.received += qint64(bytes);
    return bytes;
}

size_t supplyBody(char *buffer, size_t size, size_t count, void *context)
{
    auto &exchange = *static_cast<CurlExchange *>(context);
    exchange.lastActivity = Clock::now();
    QIODevice &body = *exchange.request.body;
    // Returning 0 once the device is at its end tells libcurl the body is complete.
    const qint64 read = body.read(buffer, qint64(size * count));
    // A body that ends short of its size would leave the peer waiting for
    // the rest: it stops the exchange, as a failed read does.
    if (read < 0 || (read == 0 && body.pos() < body.size()))
        return CURL_READFUNC_ABORT;
    return size_t(read);
}

// A kept connection that turns out closed sends the request again on a new one.
int rewindBody(void *context, curl_off_t offset, int origin)
{
    auto &exchange = *static_cast<CurlExchange *>(context);
    // Only absolute seeks are served, counted from the body's start: offset 0 with bodyStart 4096
    // seeks the device to 4096.
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return exchange.request.body->seek(exchange.bodyStart + qint64(offset)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

int reportProgress(void *context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto &exchange = *static_cast<CurlExchange *>(context);
    // These are the download counts; upload counts are ignored, and nothing is reported before a
    // 200 status and the first byte. Returning 0 lets the exchange go on.
    if (done > 0 && statusOf(exchange.handle) == 200)
        exchange.request.progress(qint64(done), total > 0 ? qint64(total) : -1);
    return 0;
}

QNetworkReply::NetworkError transportErrorOf(CURLcode code)
{
    // supplyBody's abort arrives as CURLE_ABORTED_BY_CALLBACK and so as OperationCanceledError,
    // which sendFileSlice reads as an unreadable file; codes not listed become
    // UnknownNetworkError.
    switch (code) {
    case CURLE_OK:
        return QNetworkReply::NoError;
    case CURLE_ABORTED_BY_CALLBACK:
        return QNetworkReply::OperationCanceledError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::ProxyNotFoundError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QNetworkReply::SslHandshakeFailedError;
    // A body shorter than its length, a chunked body without its last chunk.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return QNetworkReply::ProtocolFailure;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QNetworkReply::ProtocolUnknownError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

void initialiseCurl()
{
    // curl_global_init must run once before any handle and is not thread-safe, so call_once guards
    // it for every Engine on any thread.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasHeader(const QList<QNetworkReply::RawHeaderPair> &headers, const QByteArray &name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// The request on the exchange's handle: NoError, or why it cannot go.
QNetworkReply::NetworkError configure(CurlExchange &exchange)
{
    const CurlTransfer::Request &request = exchange.request;
    const QByteArray scheme = request.url.scheme().toLower().toLatin1();
    // Only http and https go; CURLOPT_PROTOCOLS_STR below holds the handle to this one scheme.
    if (scheme != "http" && scheme != "https")
        return QNetworkReply::ProtocolUnknownError;
    CURL *handle = exchange.handle;
    for (const auto &[name, value] : request.headers)
        exchange.headers = curl_slist_append(exchange.headers, QByteArray(name + ": " + value).constData());
    // A name without a value keeps libcurl's own header out; the body goes
    // at once, without waiting for a "100 Continue".
    if (!hasHeader(request.headers, "Accept"))
        exchange.headers = curl_slist_append(exchange.headers, "Accept:");
    // What is left of the device from its current position, -1 without a body; e.g. 102400 bytes
    // from position 0 is over smallBodyBytes, so the body streams.
    const qint64 bodySize = request.body ? request.body->size() - request.body->pos() : -1;
    const bool smallBody = bodySize >= 0 && bodySize <= smallBodyBytes;
    // A body sent as POST fields gets a form Content-Type from libcurl unless one is set; the
    // empty value keeps it out.
    if (smallBody && !hasHeader(request.headers, "Content-Type"))
        exchange.headers = curl_slist_append(exchange.headers, "Content-Type:");
    exchange.headers = curl_slist_append(exchange.headers, "Expect:");
    curl_easy_setopt(handle, CURLOPT_URL, request.url.toEncoded().constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, scheme.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, exchange.headers);
    // Keeps libcurl from using signals, which it must not do off the main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (request.noProxy)
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    // A deadline of 0 or less leaves the exchange without an overall time limit.
    if (request.deadline.count() > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(request.deadline.count()));
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, receiveBufferBytes);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, receiveHead);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    if (request.progress) {
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    if (smallBody) {
        // Read in full here on the worker thread; COPYPOSTFIELDS takes its own copy, so the device
        // is not touched again.
        const QByteArray bytes = request.body->read(bodySize);
        // As when the body stops while it goes out.
        if (bytes.size() != bodySize)
            return QNetworkReply::OperationCanceledError;
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bodySize));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, bytes.constData());
    } else if (request.body) {
        exchange.bodyStart = request.body->pos();
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body->size() - exchange.bodyStart));
        curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, receiveBufferBytes);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, supplyBody);
        curl_easy_setopt(handle, CURLOPT_READDATA, &exchange);
        curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, rewindBody);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, &exchange);
    }
    // A small body goes as a POST, a larger one as a PUT, unless named otherwise.
    if (request.method != (smallBody ? "POST" : request.body ? "PUT" : "GET"))
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.constData());
    return QNetworkReply::NoError;
}

QList<QNetworkReply::RawHeaderPair> answerHeaders(CURL *handle)
{
    QList<QNetworkReply::RawHeaderPair> headers;
    curl_header *header = nullptr;
    // Request -1 gives the headers of the last head only, so interim 1xx heads do not mix in.
    while ((header = curl_easy_nextheader(handle, CURLH_HEADER, -1, header)))
        headers.append({QByteArray(header->name), QByteArray(header->value)});
    return headers;
}

} // namespace

QByteArray CurlTransfer::Answer::header(const QByteArray &name) const
{
    // First match wins, case-insensitive; an absent header gives a null array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

// Runs the exchanges of one transfer on a thread of its own, started with
// the first exchange: one libcurl multi handle, whose connections outlive
// the exchanges that opened them.
class CurlTransfer::Engine {
public:
    Engine()
    {
        initialiseCurl();
        // A failed curl_multi_init leaves m_multi null; start then fails every exchange with
        // UnknownNetworkError and never starts the thread.
        m_multi = curl_multi_init();
        if (m_multi)
            curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, keptConnections);
    }

    ~Engine()
    {
        {
            const std::lock_guard lock(m_mutex);
            // The flag is set under the lock, then the worker is woken and joined; its loop
            // settles everything it holds as cancelled, and what is still queued is settled below.
            m_stopping = true;
        }
        if (m_multi)
            curl_multi_wakeup(m_multi);
        if (m_thread.joinable())
            m_thread.join();
        for (const std::unique_ptr<CurlExchange> &exchange : m_incoming)
            settle(*exchange, QNetworkReply::OperationCanceledError);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }

    Running start(Request request)
    {
        auto exchange = std::make_unique<CurlExchange>();
        exchange->request = std::move(request);
        // The promise is started before the future is taken; the ticket is given under the lock
        // that queues the exchange, so the worker never sees an exchange without its ticket.
        exchange->promise.start();
        Running running{exchange->promise.future(), 0};
        if (!m_multi) {
            settle(*exchange, QNetworkReply::UnknownNetworkError);
            return running;
        }
        {
            const std::lock_guard lock(m_mutex);
            running.ticket = exchange->ticket = ++m_tickets;
            m_incoming.push_back(std::move(exchange));
            // The worker starts with the first queued exchange and runs until the Engine is
            // destroyed.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        // Woken outside the lock; the worker takes the queue at the top of its next pass.
        curl_multi_wakeup(m_multi);
        return running;
    }

    void cancel(quint64 ticket)
    {
        {
            const std::lock_guard lock(m_mutex);
            // Only recorded here; on its next pass the worker ends a running or waiting exchange
            // with this ticket, and a ticket already concluded matches nothing.
            m_cancelled.push_back(ticket);
        }
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }

private:
    // Hands the answer back, after the exchange's `end`.
    static void settle(CurlExchange &exchange, QNetworkReply::NetworkError error)
    {
        Answer &answer = exchange.answer;
        answer.transportError = error;
        // An exception thrown by `end` is kept in the answer unless a callback failure was
        // recorded first, and the promise is fulfilled either way.
        if (exchange.request.end) {
            try {
                exchange.request.end(answer);
            } catch (...) {
                if (!answer.writeFailure)
                    answer.writeFailure = std::current_exception();
            }
        }
        exchange.promise.addResult(answer);
        exchange.promise.finish();
    }

    // Settles an exchange of the worker's; what waited for it starts now.
    void conclude(std::unique_ptr<CurlExchange> exchange, QNetworkReply::NetworkError error)
    {
        // The handle leaves the multi handle before the exchange is freed. Exchanges waiting on
        // this ticket start whatever its outcome: with after = 2, exchange 3 starts when 2
        // concludes. begin may conclude at once, so this can recurse down a chain.
        if (exchange->handle)
            curl_multi_remove_handle(m_multi, exchange->handle);
        settle(*exchange, error);
        const quint64 ticket = exchange->ticket;
        exchange.reset();
        std::vector<std::unique_ptr<CurlExchange>> ready;
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if ((*it)->request.after == ticket) {
                ready.push_back(std::move(*it));
                it = m_waiting.erase(it);
            } else {
                ++it;
            }
        }
        for (std::unique_ptr<CurlExchange> &next : ready)
            begin(std::move(next));
    }

    void run()
    {
        for (;;) {
            // Taken out under the lock in one step, so start and cancel wait on the lock only for
            // these swaps.
            std::vector<std::unique_ptr<CurlExchange>> incoming;
            std::vector<quint64> cancelled;
            bool stopping = false;
            {
                const std::lock_guard lock(m_mutex);
                incoming.swap(m_incoming);
                cancelled.swap(m_cancelled);
                stopping = m_stopping;
            }
            for (std::unique_ptr<CurlExchange> &exchange : incoming) {
                // An exchange whose predecessor is still running or waiting is parked; one whose
                // predecessor has ended, or that names none, begins now.
                if (exchange->request.after != 0 && isUnderWay(exchange->request.after))
                    m_waiting.push_back(std::move(exchange));
                else
                    begin(std::move(exchange));
            }
            // Cancels are applied after new exchanges are placed, so a cancel made right after
            // start still finds its exchange.
            for (const quint64 ticket : cancelled)
                endWhere([ticket](const CurlExchange &exchange) { return exchange.ticket == ticket; }, true,
                         QNetworkReply::OperationCanceledError);
            // Checked after the new exchanges are placed, so those queued before the stop are
            // settled by stop as well.
            if (stopping) {
                stop();
                return;
            }

            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            // Each finished transfer is reported once through libcurl's message queue.
            while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    finish(message->easy_handle, message->data.result);
            }

            const Clock::time_point now = Clock::now();
            // An inactivity of 0 or less means no limit; only running exchanges are checked,
            // waiting ones are not.
            endWhere([now](const CurlExchange &exchange) {
                const Duration silence = exchange.request.inactivity;
                return silence.count() > 0 && now - exchange.lastActivity >= silence;
            }, false, QNetworkReply::TimeoutError);
            // Sleeps until socket activity, a libcurl timer, the next silence deadline or a wakeup
            // from start, cancel or the destructor.
            curl_multi_poll(m_multi, nullptr, 0, waitMs(now), nullptr);
        }
    }

    bool isUnderWay(quint64 ticket) const
    {
        // A ticket already concluded, or never issued, is not under way, so an exchange naming it
        // begins at once.
        const auto holds = [ticket](const std::unique_ptr<CurlExchange> &exchange) { return exchange->ticket == ticket; };
        return std::any_of(m_running.begin(), m_running.end(), holds)
            || std::any_of(m_waiting.begin(), m_waiting.end(), holds);
    }

    // How long the worker may sleep: until libcurl's next timer or the first
    // silence that would end an exchange.
    int waitMs(Clock::time_point now) const
    {
        // E.g. a libcurl timer of 500 ms and an exchange with a 30 s limit quiet for 29.8 s gives
        // 200 ms; an overdue silence gives 0, and no timer and no limits give INT_MAX ms.
        long wait = -1;
        curl_multi_timeout(m_multi, &wait);
        long bound = wait < 0 ? long(idleWaitMs) : wait;
        for (const std::unique_ptr<CurlExchange> &exchange : m_running) {
            const Duration silence = exchange->request.inactivity;
            if (silence.count() <= 0)
                continue;
            const auto left = std::chrono::ceil<Duration>(exchange->lastActivity + silence - now);
            bound = std::min(bound, long(std::max<Duration::rep>(left.count(), 0)));
        }
        return int(std::min(bound, long(idleWaitMs)));
    }

    void begin(std::unique_ptr<CurlExchange> exchange)
    {
        bool proceeds = true;
        // `proceed` runs on the worker just before the exchange starts; false or a throw ends it
        // as cancelled with no request sent.
        if (exchange->request.proceed) {
            try {
                proceeds = exchange->request.proceed();
            } catch (...) {
                proceeds = false;
            }
        }
        if (!proceeds) {
            conclude(std::move(exchange), QNetworkReply::OperationCanceledError);
            return;
        }
        exchange->handle = curl_easy_init();
        if (!exchange->handle) {
            conclude(std::move(exchange), QNetworkReply::UnknownNetworkError);
            return;
        }
        if (const QNetworkReply::NetworkError refused = configure(*exchange); refused != QNetworkReply::NoError) {
            conclude(std::move(exchange), refused);
            return;
        }
        // Reset here so that time spent queued or waiting does not count as silence.
        exchange->lastActivity = Clock::now();
        if (curl_multi_add_handle(m_multi, exchange->handle) != CURLM_OK) {
            curl_easy_cleanup(exchange->handle);
            // Cleared so that conclude does not remove a handle the multi handle never took.
            exchange->handle = nullptr;
            conclude(std::move(exchange), QNetworkReply::UnknownNetworkError);
            return;
        }
        m_running.push_back(std::move(exchange));
    }

    void finish(CURL *handle, CURLcode code)
    {
        const auto found = std::find_if(m_running.begin(), m_running.end(),
                                        [handle](const auto &exchange) { return exchange->handle == handle; });
        // A handle no longer running, one already ended by a cancel or by silence, is ignored.
        if (found == m_running.end())
            return;
        std::unique_ptr<CurlExchange> exchange = std::move(*found);
        m_running.erase(found);
        Answer &answer = exchange->answer;
        answer.status = int(statusOf(handle));
        answer.headers = answerHeaders(handle);
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        answer.announced = qint64(length);
        // libcurl fails a body cut short of its length or of its last chunk.
        const bool chunked = answer.header("Transfer-Encoding").toLower().contains("chunked");
        // libcurl fails a body cut short of its announced length or of its last chunk, so success
        // with either means the whole body arrived; a body ended only by the connection closing is
        // not delimited.
        answer.delimited = code == CURLE_OK && (answer.announced >= 0 || chunked);
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        // Ended by a callback on purpose: the callback's outcome stands.
        if (!exchange->headOver && !answer.writeFailure && !answer.overLimit)
            error = transportErrorOf(code);
        conclude(std::move(exchange), error);
    }

    // Ends the running exchanges that `ends` picks, and those waiting too
    // when `waitingToo`.
    template <typename Predicate>
    void endWhere(const Predicate &ends, bool waitingToo, QNetworkReply::NetworkError error)
    {
        // Ended exchanges are collected before any is concluded, since conclude can begin waiting
        // ones and so change m_running while it is being walked; the status is read first so a cut
        // exchange still reports one.
        std::vector<std::unique_ptr<CurlExchange>> ended;
        const auto pick = [&](std::vector<std::unique_ptr<CurlExchange>> &exchanges) {
            for (auto it = exchanges.begin(); it != exchanges.end();) {
                if (ends(**it)) {
                    ended.push_back(std::move(*it));
                    it = exchanges.erase(it);
                } else {
                    ++it;
                }
            }
        };
        pick(m_running);
        if (waitingToo)
            pick(m_waiting);
        for (std::unique_ptr<CurlExchange> &exchange : ended) {
            if (exchange->handle)
                exchange->answer.status = int(statusOf(exchange->handle));
            conclude(std::move(exchange), error);
        }
    }

    // Everything still under way ends as cancelled; nothing more starts.
    void stop()
    {
        // Settled without conclude, so nothing waiting starts; running handles leave the multi
        // handle before clear frees the exchanges.
        for (const std::unique_ptr<CurlExchange> &exchange : m_waiting)
            settle(*exchange, QNetworkReply::OperationCanceledError);
        m_waiting.clear();
        for (const std::unique_ptr<CurlExchange> &exchange : m_running) {
            curl_multi_remove_handle(m_multi, exchange->handle);
            settle(*exchange, QNetworkReply::OperationCanceledError);
        }
        m_running.clear();
    }

    CURLM *m_multi = nullptr;
    std::mutex m_mutex;
    // Guarded by m_mutex together with m_cancelled, m_stopping and m_tickets.
    std::vector<std::unique_ptr<CurlExchange>> m_incoming;
    std::vector<quint64> m_cancelled;
    bool m_stopping = false;
    quint64 m_tickets = 0;
    std::thread m_thread;
    // The worker's own.
    std::vector<std::unique_ptr<CurlExchange>> m_running;
    std::vector<std::unique_ptr<CurlExchange>> m_waiting; // for the end of an exchange under way
};

// Each CurlTransfer owns its own Engine, worker thread and connections; destroying it settles as
// cancelled whatever is still under way.
CurlTransfer::CurlTransfer()
    : m_engine(std::make_unique<Engine>())
{
}

CurlTransfer::~CurlTransfer() = default;

CurlTransfer::Running CurlTransfer::start(Request request)
{
    return m_engine->start(std::move(request));
}

void CurlTransfer::cancel(quint64 ticket)
{
    // Takes the ticket from the Running that start returned.
    m_engine->cancel(ticket);
}
