#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>
#include <exception>
#include <functional>

// Exchanges over libcurl, each run whole on the calling thread (a worker):
// a download's body goes from the socket straight to `write`, an upload's
// from its device straight to the socket, with no other thread and no
// buffer in between, as fast as the link takes it.
class CurlTransfer {
public:
    struct Answer {
        int status = 0;                       // 0 when no answer came
        qint64 announced = -1;                // the Content-Length, -1 when none
        qint64 received = 0;                  // body bytes handed to `write`
        QByteArray errorBody;                 // the start of an answer other than 200
        QNetworkReply::NetworkError transportError = QNetworkReply::NoError;
        std::exception_ptr writeFailure;      // what `write` threw; the download stopped there
    };
    // Called with the announced length before the first byte of a 200 answer.
    using Begin = std::function<void(qint64 announced)>;
    // Takes the next bytes of a 200 answer; throws to stop the download.
    using Write = std::function<void(const char *data, qint64 size)>;
    // Bytes so far and the announced total (-1 when not known), on the calling thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // GET of the request's URL with its raw headers; never follows a
    // redirect; `noProxy` keeps the environment's proxy out. Ends soon after
    // `cancelled` turns true (with OperationCanceledError).
    static Answer get(const QNetworkRequest &request, bool noProxy, const Begin &begin, const Write &write,
                      const Progress &progress, const std::atomic<bool> &cancelled);

    struct Exchange {
        int status = 0; // 0 when no answer came
        QByteArray body;
        QList<QNetworkReply::RawHeaderPair> headers;
        QNetworkReply::NetworkError transportError = QNetworkReply::NoError;
    };
    // Sends the request with `verb` and the bytes of `body` (read while they
    // go out, from its current position) and takes the whole answer.
    static Exchange send(const QNetworkRequest &request, const QByteArray &verb, bool noProxy, QIODevice &body);
};
