#pragma once

#include <QByteArray>
#include <QTcpServer>

// Answers every request with "303 See Other" to the next hop ("/hop/1",
// "/hop/2", ...), on a connection it never closes. The fake-server kit closes a
// connection after five requests, which breaks a redirect chain early; this
// one shows where the client itself stops.
class RedirectLoopServer : public QTcpServer {
    Q_OBJECT
public:
    explicit RedirectLoopServer(QObject *parent = nullptr);

    QString origin() const;
    // How many redirects the client followed: the deepest hop it asked for.
    int deepestHop() const { return m_deepestHop; }

private:
    void serve(QTcpSocket *socket);

    static constexpr const char *hopPrefix = "/hop/";
    int m_deepestHop = 0;
};
