#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>

#include <utility>

// One answer as a test client received it.
struct JsonReply {
    int status = 0;
    QByteArray body;

    // The body as JSON; discarded when it is not JSON.
    nlohmann::ordered_json json() const;
};

// Sends requests to a fake server and waits for the answer.
class JsonClient {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    JsonClient();

    JsonReply send(const QByteArray &verb, const QString &url, const QByteArray &body, const Headers &headers = {});
    // A JSON body with "Content-Type: application/json" and, when a token is
    // given, "Authorization: Bearer <token>".
    JsonReply sendJson(const QByteArray &verb, const QString &url, const nlohmann::ordered_json &body,
                       const std::string &bearer = {});

private:
    QNetworkAccessManager m_network;
};
