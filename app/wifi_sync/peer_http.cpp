/*
 * Implements a small HTTP/1.1 client over QTcpSocket, driven by QCoro coroutines. send builds the
 * request bytes once and takes a parked connection for the same host and port, or opens a new one.
 * It writes the request and lets an AnswerReader parse the status line, headers and body,
 * streaming the body to the Receiver. AnswerReader keeps its own buffer with a read position and
 * refills it from the socket through a SocketWaiter, treating a false wait as a timeout. A
 * connection whose answer ended cleanly is parked in m_idle for the next request.
 */
#include "wifi_sync/peer_http.h"

#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "wifi_sync/socket_waiter.h"

#include <QNetworkProxy>

#include <exception>

namespace {

// The status line and headers together may not pass 64 KiB, and no single line may pass 8 KiB, so
// an endless head is cut off.
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qsizetype maxLineBytes = 8 * 1024;
// How much Qt may hold for one socket before it stops reading from it.
constexpr qint64 socketBufferSize = 1024 * 1024;
// At most four connections are parked, counted over all hosts; the oldest goes first.
constexpr size_t maxIdleConnections = 4;

// none: no body (204, 304); length: exactly Content-Length bytes; chunked: chunks up to the
// zero-size one; untilClose: everything until the peer closes.
enum class Framing { none, length, chunked, untilClose };

struct Answer {
    PeerHttp::Head head;
    bool reusable = false;
};

AppException notHttp(const QString &what)
{
    return AppException(QStringLiteral("The phone's answer is not valid HTTP: %1").arg(what));
}

QNetworkReply::NetworkError transportError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// The socket's failure; in the socket's own words where no reply error
// matches it (an unreachable host, no descriptor left).
HttpError socketFailure(const QString &method, const QUrl &url, const QAbstractSocket &socket)
{
    const QNetworkReply::NetworkError error = transportError(socket.error());
    QString reason;
    if (error == QNetworkReply::UnknownNetworkError) {
        reason = socket.errorString();
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
    }
    return HttpError(method, url, error, reason);
}

QByteArray requestBytes(const PeerHttp::Request &request)
{
    QByteArray target = request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    // Host always carries the port, with 80 when the URL names none.
    QByteArray bytes = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + request.url.host(QUrl::FullyEncoded).toLatin1()
        + ':' + QByteArray::number(request.url.port(80)) + "\r\n";
    // Only non-GET requests announce a body length, so a POST with an empty body still sends
    // "Content-Length: 0".
    if (request.method != "GET") {
        if (!request.contentType.isEmpty())
            bytes += "Content-Type: " + request.contentType + "\r\n";
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    return bytes + "\r\n" + request.body;
}

bool isDigits(const QByteArray &text)
{
    // At most 18 digits, so any accepted text fits in a qint64: eighteen nines is still below
    // 2^63.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Reads one answer from a connection, handing its body on as it arrives.
class AnswerReader {
public:
    AnswerReader(QTcpSocket &socket, SocketWaiter &waiter, const PeerHttp::Request &request, PeerHttp::Duration inactivity)
        : m_socket(socket)
        , m_waiter(waiter)
        , m_request(request)
        , m_inactivity(inactivity)
    {
    }

    // True once any byte of an answer arrived.
    bool received() const { return m_received; }

    QCoro::Task<Answer> read(PeerHttp::Receiver &receiver, bool headOnly)
    {
        Answer answer;
        bool http11 = false;
        // Interim answers (1xx) come before the real one.
        do {
            // An interim head such as status 100 is read and dropped. Only a status of 200 or more
            // ends the loop.
            answer.head = co_await readHead(http11);
        } while (answer.head.status < 200);
        receiver.head(answer.head);
        // With headOnly the body is never read. send then drops the connection, since the unread
        // body would be taken as the start of the next answer.
        if (headOnly)
            co_return answer;

        const Framing framing = framingOf(answer.head);
        switch (framing) {
        case Framing::none:
            break;
        case Framing::length:
            co_await readBytes(*answer.head.contentLength, receiver);
            break;
        case Framing::chunked:
            co_await readChunks(receiver);
            break;
        case Framing::untilClose:
            co_await readUntilClose(receiver);
            break;
        }
        // Only an untilClose body cannot show whether it arrived whole or was cut with the
        // connection.
        answer.head.delimited = framing != Framing::untilClose;
        // Reuse needs HTTP/1.1, an end marked by the framing, no "Connection: close", and no bytes
        // past the answer. Any leftover bytes would be misread as the next answer.
        answer.reusable = http11 && framing != Framing::untilClose
            && answer.head.header("Connection").toLower() != "close" && m_pos == m_buffer.size();
        co_return answer;
    }

private:
    HttpError failure(QNetworkReply::NetworkError error) const
    {
        return HttpError(QString::fromLatin1(m_request.method), m_request.url, error);
    }

    // Appends what the socket holds, waiting when it holds nothing; false
    // once the peer has closed the connection and everything is read.
    QCoro::Task<bool> fill()
    {
        for (;;) {
            const qint64 available = m_socket.bytesAvailable();
            if (available > 0) {
                // Consumed bytes are dropped only when new data arrives, so the buffer holds the
                // unread part followed by the new bytes.
                if (m_pos > 0) {
                    m_buffer.remove(0, m_pos);
                    m_pos = 0;
                }
                const qsizetype old = m_buffer.size();
                m_buffer.resize(old + available);
                const qint64 got = m_socket.read(m_buffer.data() + old, available);
                // A failed read returns -1. Clamping it to 0 shrinks the buffer back to its old
                // size.
                m_buffer.resize(old + qMax<qint64>(got, 0));
                if (got > 0) {
                    m_received = true;
                    co_return true;
                }
            }
            // There is nothing to read and the socket is no longer connected. A close by the peer
            // is the normal end of data; any other socket error becomes a transport failure.
            if (m_socket.state() != QAbstractSocket::ConnectedState) {
                if (m_socket.error() == QAbstractSocket::RemoteHostClosedError)
                    co_return false;
                throw socketFailure(QString::fromLatin1(m_request.method), m_request.url, m_socket);
            }
            // A false result from the wait is reported as a timeout.
            const bool woken = co_await m_waiter.wait(m_inactivity);
            if (!woken)
                throw failure(QNetworkReply::TimeoutError);
        }
    }

    QCoro::Task<QByteArray> line()
    {
        for (;;) {
            // Lines end only at CRLF; the returned text excludes it.
            const qsizetype end = m_buffer.indexOf("\r\n", m_pos);
            if (end >= 0) {
                QByteArray text = m_buffer.mid(m_pos, end - m_pos);
                m_pos = end + 2;
                co_return text;
            }
            // Checked before each refill, so a peer that never sends CRLF is stopped once more
            // than 8 KiB sit unread.
            if (m_buffer.size() - m_pos > maxLineBytes)
                throw notHttp(QStringLiteral("a line is too long"));
            const bool more = co_await fill();
            // A close here raises RemoteHostClosedError. When no byte at all came on a reused
            // connection, send retries once on a new one.
            if (!more)
                throw failure(QNetworkReply::RemoteHostClosedError);
        }
    }

    QCoro::Task<PeerHttp::Head> readHead(bool &http11)
    {
        PeerHttp::Head head;
        const QByteArray statusLine = co_await line();
        qsizetype headBytes = statusLine.size();
        const QList<QByteArray> parts = statusLine.split(' ');
        // Needs "HTTP/1.x" and a three-digit code: "HTTP/1.1 200 OK" splits into HTTP/1.1, 200 and
        // OK. The reason phrase may be missing.
        if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.") || parts[1].size() != 3 || !isDigits(parts[1]))
            throw notHttp(QStringLiteral("no status line"));
        http11 = parts[0] == "HTTP/1.1";
        head.status = parts[1].toInt();
        for (;;) {
            const QByteArray text = co_await line();
            // The 2 counts the CRLF that ended the line.
            headBytes += text.size() + 2;
            if (headBytes > maxHeadBytes)
                throw notHttp(QStringLiteral("the headers are too long"));
            if (text.isEmpty())
                break;
            const qsizetype colon = text.indexOf(':');
            // colon <= 0 also rejects a line that starts with a colon, whose name would be empty.
            if (colon <= 0)
                throw notHttp(QStringLiteral("a header without a name"));
            head.headers.append({text.left(colon).trimmed(), text.mid(colon + 1).trimmed()});
        }
        for (const auto &[name, value] : head.headers) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
                continue;
            // Repeated Content-Length headers pass only when they carry the same number: "10" then
            // "10" is accepted, "10" then "12" is not.
            if (!isDigits(value) || (head.contentLength && *head.contentLength != value.toLongLong()))
                throw notHttp(QStringLiteral("an invalid Content-Length"));
            head.contentLength = value.toLongLong();
        }
        co_return head;
    }

    Framing framingOf(const PeerHttp::Head &head) const
    {
        // No Accept-Encoding is sent; bytes in another encoding would be taken as they are.
        const QByteArray encoding = head.header("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            throw AppException(QStringLiteral("The phone sent an answer in the encoding \"%1\"").arg(QString::fromLatin1(encoding)));
        // 204 and 304 carry no body, whatever their headers say.
        if (head.status == 204 || head.status == 304)
            return Framing::none;
        const QByteArray transfer = head.header("Transfer-Encoding").trimmed().toLower();
        if (!transfer.isEmpty()) {
            // Transfer-Encoding takes precedence over Content-Length, and its value must end in
            // "chunked".
            if (!transfer.endsWith("chunked"))
                throw notHttp(QStringLiteral("an unknown Transfer-Encoding"));
            return Framing::chunked;
        }
        // With neither Transfer-Encoding nor Content-Length, the body runs until the peer closes.
        return head.contentLength ? Framing::length : Framing::untilClose;
    }

    QCoro::Task<void> readBytes(qint64 count, PeerHttp::Receiver &receiver)
    {
        while (count > 0) {
            if (m_pos == m_buffer.size()) {
                const bool more = co_await fill();
                if (!more)
                    throw failure(QNetworkReply::RemoteHostClosedError);
            }
            // Each piece is at most what the buffer holds, so the receiver gets the body in the
            // sizes it arrived in and never more than count bytes in total.
            const qsizetype piece = qsizetype(qMin<qint64>(count, m_buffer.size() - m_pos));
            receiver.data(m_buffer.constData() + m_pos, piece);
            m_pos += piece;
            count -= piece;
        }
    }

    QCoro::Task<void> readChunks(PeerHttp::Receiver &receiver)
    {
        for (;;) {
            const QByteArray sizeLine = co_await line();
            const qsizetype extension = sizeLine.indexOf(';');
            const QByteArray sizeText = (extension < 0 ? sizeLine : sizeLine.left(extension)).trimmed();
            bool valid = false;
            // The size is hexadecimal: "1a" means 26 bytes. At most fifteen digits keeps it inside
            // qint64, and a chunk extension after ';' is ignored.
            const qint64 size = sizeText.size() <= 15 ? sizeText.toLongLong(&valid, 16) : -1;
            if (!valid || size < 0)
                throw notHttp(QStringLiteral("an invalid chunk size"));
            if (size == 0)
                break;
            co_await readBytes(size, receiver);
            const QByteArray end = co_await line();
            // A chunk's data is followed by its own CRLF, which reads here as an empty line.
            if (!end.isEmpty())
                throw notHttp(QStringLiteral("a chunk without its end"));
        }
        // Trailers, up to the empty line.
        for (;;) {
            const QByteArray trailer = co_await line();
            if (trailer.isEmpty())
                break;
        }
    }

    QCoro::Task<void> readUntilClose(PeerHttp::Receiver &receiver)
    {
        for (;;) {
            if (m_pos == m_buffer.size()) {
                const bool more = co_await fill();
                // Here a close by the peer is the body's normal end, not an error.
                if (!more)
                    co_return;
            }
            receiver.data(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            m_pos = m_buffer.size();
        }
    }

    QTcpSocket &m_socket;
    SocketWaiter &m_waiter;
    const PeerHttp::Request &m_request;
    PeerHttp::Duration m_inactivity;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_received = false;
};

// Rethrows the stored exception to tell a peer close apart from every other failure.
bool isClosedConnection(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        return error.transportError() == QNetworkReply::RemoteHostClosedError;
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> connectTo(QTcpSocket &socket, SocketWaiter &waiter, const PeerHttp::Request &request,
                            PeerHttp::Duration inactivity)
{
    // The port falls back to 80, as in the Host header.
    socket.connectToHost(request.url.host(), quint16(request.url.port(80)));
    while (socket.state() != QAbstractSocket::ConnectedState) {
        const QString method = QString::fromLatin1(request.method);
        // UnconnectedState means the attempt has already failed, for example because the
        // connection was refused.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            throw socketFailure(method, request.url, socket);
        const bool woken = co_await waiter.wait(inactivity);
        if (!woken)
            throw HttpError(method, request.url, QNetworkReply::TimeoutError);
    }
    // Disables Nagle's algorithm, so the small request goes out without waiting to be coalesced.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

} // namespace

QByteArray PeerHttp::Head::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

void PeerHttp::SocketDeleter::operator()(QTcpSocket *socket) const
{
    if (!socket)
        return;
    // Closed at once; deleted from the event loop, since this may run
    // inside one of the socket's own signals.
    socket->abort();
    socket->deleteLater();
}

PeerHttp::PeerHttp() = default;

PeerHttp::~PeerHttp() = default;

QCoro::Task<PeerHttp::Head> PeerHttp::send(Request request, Limits limits, Receiver &receiver)
{
    const QString host = request.url.host();
    const quint16 port = quint16(request.url.port(80));
    // Built once, so a retry writes exactly the same bytes.
    const QByteArray bytes = requestBytes(request);
    for (int attempt = 0;; ++attempt) {
        // A head-only exchange always uses a fresh connection, since that connection is dropped
        // with its body unread.
        Socket socket = limits.headOnly ? Socket() : takeIdle(host, port);
        const bool reused = bool(socket);
        if (!socket) {
            socket.reset(new QTcpSocket);
            socket->setProxy(QNetworkProxy::NoProxy);
            socket->setReadBufferSize(socketBufferSize);
        }
        // The waiter and the reader are made anew for each attempt, so a retry starts with an
        // empty buffer.
        SocketWaiter waiter(socket.get(), limits.deadline);
        AnswerReader reader(*socket, waiter, request, limits.inactivity);
        Answer answer;
        std::exception_ptr failure;
        try {
            if (!reused)
                co_await connectTo(*socket, waiter, request, limits.inactivity);
            // Out at once rather than from the next turn of the event loop.
            socket->write(bytes);
            socket->flush();
            answer = co_await reader.read(receiver, limits.headOnly);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // A kept connection the phone closed meanwhile: once more on a new one.
            if (reused && attempt == 0 && !reader.received() && isClosedConnection(failure))
                continue;
            // Exceptions thrown by the Receiver end up here as well; leaving the scope then
            // destroys the socket, and its deleter aborts the connection.
            std::rethrow_exception(failure);
        }
        if (answer.reusable && !limits.headOnly)
            keepIdle(host, port, std::move(socket));
        co_return answer.head;
    }
}

PeerHttp::Socket PeerHttp::takeIdle(const QString &host, quint16 port)
{
    // The first idle entry for this host and port is removed whether or not its socket is still
    // usable.
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        if (it->host != host || it->port != port)
            continue;
        Socket socket = std::move(it->socket);
        m_idle.erase(it);
        // Closed by the phone, or holding bytes nobody asked for: not reused.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        return Socket();
    }
    return Socket();
}

void PeerHttp::keepIdle(const QString &host, quint16 port, Socket socket)
{
    m_idle.push_back(Idle{host, port, std::move(socket)});
    // The oldest parked connection is removed, and its deleter aborts it.
    if (m_idle.size() > maxIdleConnections)
        m_idle.erase(m_idle.begin());
}
