#pragma once

#include <QByteArray>
#include <QFuture>
#include <QIODevice>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

// HTTP exchanges over libcurl, all of one transfer on a worker thread of its
// own: a body goes from the socket straight to `write` (or from its device
// straight to the socket) with no other thread and no buffer in between,
// many exchanges run at once without a thread each, and connections are kept
// between exchanges when the answer allows it. A request carries the
// caller's headers and no header of libcurl's own (no Accept, User-Agent or
// Expect), never follows a redirect and speaks only the scheme of its URL.
class CurlTransfer {
public:
    using Duration = std::chrono::milliseconds;
    // Called with the announced length (-1 when none) once the head of a 200
    // answer is in, before its body; throws to stop the exchange.
    using Begin = std::function<void(qint64 announced)>;
    // Takes the next bytes of a 200 answer; throws to stop the exchange.
    using Write = std::function<void(const char *data, qint64 size)>;
    // Bytes of a 200 answer so far and the announced total (-1 when not known).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    struct Answer {
        int status = 0;                             // 0 when no answer came
        QList<QNetworkReply::RawHeaderPair> headers;
        qint64 announced = -1;                      // the Content-Length, -1 when none
        qint64 received = 0;                        // body bytes handed to `write` or kept
        // The body ended where its length or its last chunk said, not merely
        // with the connection.
        bool delimited = false;
        QByteArray body;                            // an answer other than 200, or any without `write`
        bool overLimit = false;                     // `body` holds the first keepLimit bytes only
        QNetworkReply::NetworkError transportError = QNetworkReply::NoError;
        std::exception_ptr writeFailure;            // what a callback threw; the exchange stopped there

        // The first header of that name (any case); empty when absent.
        QByteArray header(const QByteArray &name) const;
    };

    // The callbacks run on the transfer's worker thread.
    struct Request {
        QByteArray method = "GET";
        QUrl url;                                       // http or https
        QList<QNetworkReply::RawHeaderPair> headers;
        QIODevice *body = nullptr;  // sent from its position to its end; open until the exchange ends
        bool noProxy = false;       // keeps a proxy of the environment out
        Duration deadline{0};       // the whole exchange; zero: none
        Duration inactivity{0};     // each silence of the peer, connecting included; zero: none
        bool headOnly = false;      // ends once the answer's head is in, dropping the connection
        // The most of a body kept in Answer::body; a longer one ends the
        // exchange with `overLimit`. -1: no limit.
        qint64 keepLimit = -1;
        Begin begin;
        Write write;                // none: a 200 answer's body is kept too
        Progress progress;
        // Starts once the exchange of this ticket has ended (0: at once), and
        // then only if `proceed` agrees; else it ends unsent, as cancelled.
        // So a chain of exchanges runs without a round trip to its caller.
        quint64 after = 0;
        std::function<bool()> proceed;
        // Once the exchange has ended, before its answer is handed back and
        // before what waits for it starts; what it throws becomes the answer's
        // writeFailure.
        std::function<void(const Answer &answer)> end;
    };

    struct Running {
        QFuture<Answer> answer;
        quint64 ticket = 0;
    };

    CurlTransfer();
    // Ends the exchanges still running, as cancelled.
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    // Starts the exchange; its answer comes once it has ended.
    Running start(Request request);
    // Ends the exchange soon (OperationCanceledError); nothing once it ended.
    void cancel(quint64 ticket);

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
