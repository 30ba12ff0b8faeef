#pragma once

#include <QByteArray>
#include <QTcpServer>

// Answers every request with "303 See Other" to the path it asked
// for, on a connection it never closes. The fake-server kit closes a
// connection after five requests, which breaks a redirect chain early; this
// one shows where the client itself stops.
class RedirectLoopServer : public QTcpServer {
    Q_OBJECT
public:
    explicit RedirectLoopServer(QObject *parent = nullptr);

    QString origin() const;
    int requestCount() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    int m_requests = 0;
};
