#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>

class FirebaseApp;
class FirebaseTransport;

// App attestation. The desktop has no attestation provider: a debug token,
// when the build configures one, is the only attestation there is. It is
// exchanged for App Check tokens through the App Check REST exchange, and
// the storage and database clients send the current token with every
// request ("X-Firebase-AppCheck"), so a project that enforces App Check
// serves them. Without a debug token nothing is exchanged or sent.
//
// Exchanges are few (the service keeps a tight quota on them): a token
// serves until shortly before it expires, and callers that need one while
// an exchange runs wait for that exchange.
class FirebaseAppCheck : public QObject {
    Q_OBJECT
public:
    enum class Provider { none, debug };
    struct Options {
        QUrl exchangeOrigin; // https, or http on a loopback host
        QString projectId;
        QString appId;
        QString apiKey;
        QString debugToken; // empty: no attestation
    };

    explicit FirebaseAppCheck(Options options, QObject *parent = nullptr);
    ~FirebaseAppCheck() override;

    // Turns on the default app's attestation (a start-up step).
    static void activate(FirebaseApp &app);
    void activate() { m_active = true; }
    Provider provider() const;

    // The token to send; empty without a debug token or before activation.
    // Throws AppException when the exchange fails.
    QCoro::Task<QString> token();

signals:
    void exchangeEnded();

private:
    QCoro::Task<> exchange();
    bool hasFreshToken() const;

    Options m_options;
    std::unique_ptr<FirebaseTransport> m_transport;
    bool m_active = false;
    QString m_token;
    QDateTime m_refreshAfter;
    bool m_exchanging = false;
    // The last exchange's failure, for the callers that waited for it.
    std::exception_ptr m_lastFailure;
};
