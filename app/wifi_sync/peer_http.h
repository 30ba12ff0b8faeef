#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The HTTP/1.1 client of the Wi-Fi sync, on the calling thread: one
// request per connection at a time, the answer handed on as it arrives,
// connections kept open between requests when the answer allows it. It
// sends no header of its own beyond Host (so no compression is asked for),
// never follows a redirect and never goes through a proxy.
//
// Transport failures throw HttpError; an answer that is not HTTP throws
// AppException.
class PeerHttp {
public:
    using Duration = std::chrono::milliseconds;

    struct Request {
        QByteArray method = "GET";
        QUrl url;                 // http://host:port/path?query
        QByteArray contentType;   // sent with a body
        QByteArray body;
    };

    struct Head {
        int status = 0;
        QList<std::pair<QByteArray, QByteArray>> headers;
        std::optional<qint64> contentLength;
        // Once the body is read: it ended where its framing said (its length,
        // its last chunk), not merely with the connection.
        bool delimited = false;

        // The first header of that name (any case); empty when absent.
        QByteArray header(const QByteArray &name) const;
    };

    // Takes the answer as it arrives. Either call may throw to end the
    // exchange, which then drops the connection and passes the exception on.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void head(const Head &head) = 0;
        virtual void data(const char *bytes, qsizetype size) = 0;
    };

    struct Limits {
        Duration deadline{0};     // the whole exchange; zero: none
        Duration inactivity{0};   // each silence of the peer; zero: none
        bool headOnly = false;    // end at the head and drop the connection
    };

    PeerHttp();
    ~PeerHttp();
    PeerHttp(const PeerHttp &) = delete;
    PeerHttp &operator=(const PeerHttp &) = delete;

    // The answer's head once its body has been handed on.
    QCoro::Task<Head> send(Request request, Limits limits, Receiver &receiver);

private:
    struct SocketDeleter {
        void operator()(QTcpSocket *socket) const;
    };
    using Socket = std::unique_ptr<QTcpSocket, SocketDeleter>;

    struct Idle {
        QString host;
        quint16 port = 0;
        Socket socket;
    };

    Socket takeIdle(const QString &host, quint16 port);
    void keepIdle(const QString &host, quint16 port, Socket socket);

    std::vector<Idle> m_idle;
};
