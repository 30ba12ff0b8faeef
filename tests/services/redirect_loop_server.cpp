/*
 * Runs a local test server that answers every HTTP request with a 303 redirect to the next
 * numbered hop and records the deepest hop requested. Bytes are kept across readyRead calls in a
 * socket property, and only whole requests are consumed, so a request split over several reads is
 * answered once.
 */
#include "services/redirect_loop_server.h"

#include <QTcpSocket>

#include <algorithm>
#include <cstring>

RedirectLoopServer::RedirectLoopServer(QObject *parent)
    : QTcpServer(parent)
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, because one newConnection signal can stand for several;
        // each socket deletes itself once the peer disconnects.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString RedirectLoopServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void RedirectLoopServer::serve(QTcpSocket *socket)
{
    QByteArray buffered = socket->property("buffered").toByteArray() + socket->readAll();
    // One or more complete requests: headers, then Content-Length bytes.
    for (;;) {
        const qsizetype headerEnd = buffered.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QByteArray head = buffered.left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // An incomplete body stays buffered until the next read.
        if (buffered.size() < headerEnd + 4 + length)
            break;
        const QByteArray path = head.left(head.indexOf('\r')).split(' ').value(1);
        buffered.remove(0, headerEnd + 4 + length);
        // The hop a request asks for is how many redirects the client followed
        // to reach it; a request sent again asks for the same hop.
        const int hop = path.startsWith(hopPrefix) ? path.mid(qsizetype(std::strlen(hopPrefix))).toInt() : 0;
        m_deepestHop = std::max(m_deepestHop, hop);
        socket->write(QByteArray("HTTP/1.1 303 See Other\r\nLocation: ") + hopPrefix + QByteArray::number(hop + 1)
                      + "\r\nContent-Length: 0\r\nConnection: keep-alive\r\n\r\n");
    }
    socket->setProperty("buffered", buffered);
}
