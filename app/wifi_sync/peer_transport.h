#pragma once

#include "wifi_sync/peer_http.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

// Where the bytes of a download go. Both calls may throw to stop the
// download; the exception then ends it.
class DownloadSink {
public:
    virtual ~DownloadSink() = default;
    // On a 200 answer, before its first byte.
    virtual void begin(std::optional<qint64> contentLength) = 0;
    virtual void write(const QByteArray &chunk) = 0;
};

// The exchanges with a phone's transfer server, each with its time-out:
// JSON answers, probes, streamed downloads and posts. Transport failures
// throw HttpError; the caller judges the status.
class PeerTransport {
public:
    using Duration = std::chrono::milliseconds;

    struct JsonAnswer {
        int status = 0;
        QJsonDocument json;   // decoded for status 200 only
    };

    struct DownloadAnswer {
        int status = 0;
        qint64 received = 0;                  // body bytes handed to the sink
        std::optional<qint64> contentLength;  // of a 200 answer
        bool delimited = false;               // the body's end was marked, not just the connection's
    };

    // GET of a JSON answer of at most WifiSyncProtocol::maxJsonBytes.
    // `deadline` bounds the whole exchange (zero: none), `inactivity` the
    // silence between two pieces of it (zero: none).
    QCoro::Task<JsonAnswer> getJson(QUrl url, Duration deadline, Duration inactivity);
    // GET whose status alone counts: the status once the headers arrive
    // within `deadline`, else 0. The body is not read.
    QCoro::Task<int> probe(QUrl url, Duration deadline);
    // GET streamed into `sink`, which must outlive the task.
    QCoro::Task<DownloadAnswer> download(QUrl url, DownloadSink &sink, Duration inactivity);
    // POST of `body`; the answer's status.
    QCoro::Task<int> post(QUrl url, QByteArray contentType, QByteArray body, Duration inactivity);

private:
    PeerHttp m_http;
};
