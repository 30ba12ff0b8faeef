/*
 * Talks to the Realtime Database over REST: each public operation goes through send(), which
 * builds "<origin>/<path>.json", adds the signed-in user's token as the auth query parameter, adds
 * the attestation header when App Check yields a token, and lets the transport run the request.
 * Only get() parses the answer; the writes ignore the returned body.
 */
#include "platform/firebase/firebase_database_client.h"

#include "platform/firebase/firebase_app_check.h"
#include "platform/firebase/firebase_credentials.h"
#include "platform/firebase/firebase_transport.h"

#include <QStringList>

namespace {

// Empty segments are dropped and each key is percent-encoded on its own, so "/a b//c/" becomes
// "a%20b/c". An empty path yields "", which makes send() address "<origin>/.json", the root.
QString encodedPath(const QString &path)
{
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return segments.join(QLatin1Char('/'));
}

} // namespace

FirebaseDatabaseClient::FirebaseDatabaseClient(const QUrl &databaseUrl, FirebaseCredentials *credentials,
                                               FirebaseAppCheck *appCheck)
    : m_transport(std::make_unique<FirebaseTransport>(databaseUrl))
    , m_credentials(credentials)
    , m_appCheck(appCheck)
{
}

FirebaseDatabaseClient::~FirebaseDatabaseClient() = default;

QCoro::Task<QByteArray> FirebaseDatabaseClient::send(QString path, QByteArray verb, QByteArray body)
{
    QString url = m_transport->origin().toString(QUrl::FullyEncoded) + QLatin1Char('/') + encodedPath(path)
        + QStringLiteral(".json");
    // The token goes into the URL itself, so it must be fetched before the request is built from
    // that URL.
    if (m_credentials) {
        const QString token = co_await m_credentials->idToken();
        if (!token.isEmpty())
            url += QStringLiteral("?auth=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    }
    QNetworkRequest request = m_transport->request(QUrl(url));
    if (m_appCheck) {
        const QString attestation = co_await m_appCheck->token();
        if (!attestation.isEmpty())
            request.setRawHeader("X-Firebase-AppCheck", attestation.toUtf8());
    }
    // Reads and deletes pass a null QByteArray, so only the PUT and PATCH requests, which carry
    // JSON, are labelled as JSON.
    if (!body.isNull())
        request.setRawHeader("Content-Type", "application/json");
    const FirebaseTransport::Reply reply = co_await m_transport->send(request, verb, body);
    co_return reply.body;
}

QCoro::Task<nlohmann::ordered_json> FirebaseDatabaseClient::get(QString path)
{
    FirebaseTransport::Reply reply;
    reply.body = co_await send(path, "GET", QByteArray());
    co_return FirebaseTransport::json(reply, m_transport->origin());
}

QCoro::Task<void> FirebaseDatabaseClient::set(QString path, nlohmann::ordered_json value)
{
    co_await send(path, "PUT", QByteArray::fromStdString(value.dump()));
}

QCoro::Task<void> FirebaseDatabaseClient::update(QString path, nlohmann::ordered_json children)
{
    co_await send(path, "PATCH", QByteArray::fromStdString(children.dump()));
}

QCoro::Task<void> FirebaseDatabaseClient::updateRoot(nlohmann::ordered_json paths)
{
    // The empty path sends this PATCH to the root URL "<origin>/.json".
    co_await update(QString(), std::move(paths));
}

QCoro::Task<void> FirebaseDatabaseClient::remove(QString path)
{
    co_await send(path, "DELETE", QByteArray());
}

nlohmann::ordered_json FirebaseDatabaseClient::serverTimestamp()
{
    nlohmann::ordered_json placeholder = nlohmann::ordered_json::object();
    placeholder[".sv"] = "timestamp";
    return placeholder;
}
