/*
 * Wraps PeerHttp in the four calls the sync uses. getJson reads a JSON answer, probe checks
 * whether anything answers at a URL, download streams a file body to a DownloadSink, and post
 * sends a body and returns the status. Each call fills a Request and Limits and picks a Receiver.
 * JsonReceiver collects a 200 body up to a size cap, SinkReceiver feeds a 200 body to the sink
 * while counting bytes, and DiscardingReceiver ignores everything.
 */
#include "wifi_sync/peer_transport.h"

#include "utils/app_exception.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <exception>

namespace {

// Keeps a JSON answer's body, up to the cap.
class JsonReceiver final : public PeerHttp::Receiver {
public:
    void head(const PeerHttp::Head &head) override
    {
        m_status = head.status;
        m_contentType = head.header("Content-Type");
    }

    void data(const char *bytes, qsizetype size) override
    {
        // The bodies of non-200 answers are still read by PeerHttp, only not kept, so the
        // connection stays reusable.
        if (m_status != 200)
            return;
        // Checked before appending, so a body of exactly the cap still fits and one byte more
        // throws.
        if (m_body.size() + size > WifiSyncProtocol::maxJsonBytes)
            throw AppException(QStringLiteral("The answer is larger than %1 MiB")
                                   .arg(WifiSyncProtocol::maxJsonBytes / (1024 * 1024)));
        m_body.append(bytes, size);
    }

    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    const QByteArray &contentType() const { return m_contentType; }

private:
    int m_status = 0;
    QByteArray m_contentType;
    QByteArray m_body;
};

class DiscardingReceiver final : public PeerHttp::Receiver {
public:
    void head(const PeerHttp::Head &) override {}
    void data(const char *, qsizetype) override {}
};

// Hands a 200 answer's body to the sink; any other body is dropped.
class SinkReceiver final : public PeerHttp::Receiver {
public:
    SinkReceiver(DownloadSink &sink, PeerTransport::DownloadAnswer &answer)
        : m_sink(sink)
        , m_answer(answer)
    {
    }

    void head(const PeerHttp::Head &head) override
    {
        m_answer.status = head.status;
        if (head.status != 200)
            return;
        m_answer.contentLength = head.contentLength;
        // The sink gets the announced length, or none for a chunked or until-close body.
        m_sink.begin(head.contentLength);
    }

    void data(const char *bytes, qsizetype size) override
    {
        if (m_answer.status != 200)
            return;
        m_answer.received += size;
        // fromRawData wraps the reader's buffer without copying, so the sink must copy whatever it
        // keeps beyond this call.
        m_sink.write(QByteArray::fromRawData(bytes, size));
    }

private:
    DownloadSink &m_sink;
    PeerTransport::DownloadAnswer &m_answer;
};

} // namespace

QCoro::Task<PeerTransport::JsonAnswer> PeerTransport::getJson(QUrl url, Duration deadline, Duration inactivity)
{
    PeerHttp::Request request;
    request.url = url;
    PeerHttp::Limits limits;
    limits.deadline = deadline;
    limits.inactivity = inactivity;
    JsonReceiver receiver;
    co_await m_http.send(request, limits, receiver);
    JsonAnswer answer;
    answer.status = receiver.status();
    if (answer.status == 200)
        answer.json = WifiSyncProtocol::decodeJson(receiver.body(), receiver.contentType());
    co_return answer;
}

QCoro::Task<int> PeerTransport::probe(QUrl url, Duration deadline)
{
    PeerHttp::Request request;
    request.url = url;
    PeerHttp::Limits limits;
    limits.deadline = deadline;
    // headOnly ends the probe at the head and drops its connection.
    limits.headOnly = true;
    DiscardingReceiver receiver;
    int status = 0;
    try {
        const PeerHttp::Head head = co_await m_http.send(request, limits, receiver);
        status = head.status;
    } catch (const std::exception &) {
        // No answer in time: nothing there.
    }
    co_return status;
}

QCoro::Task<PeerTransport::DownloadAnswer> PeerTransport::download(QUrl url, DownloadSink &sink, Duration inactivity)
{
    PeerHttp::Request request;
    request.url = url;
    PeerHttp::Limits limits;
    // No overall deadline, so a long download runs as long as the phone keeps sending within the
    // inactivity limit.
    limits.inactivity = inactivity;
    DownloadAnswer answer;
    SinkReceiver receiver(sink, answer);
    const PeerHttp::Head head = co_await m_http.send(request, limits, receiver);
    // A false delimited means the body ended only with the connection, so the answer alone cannot
    // show whether it arrived whole.
    answer.delimited = head.delimited;
    co_return answer;
}

QCoro::Task<int> PeerTransport::post(QUrl url, QByteArray contentType, QByteArray body, Duration inactivity)
{
    PeerHttp::Request request;
    request.method = "POST";
    request.url = url;
    request.contentType = contentType;
    request.body = body;
    PeerHttp::Limits limits;
    limits.inactivity = inactivity;
    // Only the status is returned, so the answer body is read and thrown away.
    DiscardingReceiver receiver;
    const PeerHttp::Head head = co_await m_http.send(request, limits, receiver);
    co_return head.status;
}
