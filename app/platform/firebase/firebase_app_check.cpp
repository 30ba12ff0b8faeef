/*
 * Obtains App Check tokens by exchanging the configured debug token with the App Check service,
 * and caches each token until shortly before it expires. token is the entry point: it returns
 * nothing when the object is inactive or has no debug token. It also lets only one exchange run at
 * a time, so later callers wait on exchangeEnded and share that exchange's outcome.
 */
#include "platform/firebase/firebase_app_check.h"

#include "platform/firebase/firebase_app.h"
#include "platform/firebase/firebase_logging.h"
#include "platform/firebase/firebase_transport.h"
#include "utils/app_exception.h"

#include <QCoroSignal>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A token is renewed this long before it expires, or halfway through a
// shorter life.
constexpr qint64 renewalMarginSeconds = 5 * 60;

// "3600s" or "3600.5s", as the service writes a duration; -1 when it is not one.
qint64 seconds(const std::string &duration)
{
    // Only the whole seconds are used: "3600.5s" gives 3600, and anything not of that form gives
    // -1.
    static const QRegularExpression form(QStringLiteral("^(\\d+)(\\.\\d+)?s$"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(duration));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

FirebaseAppCheck::FirebaseAppCheck(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // The transport exists only with a debug token; token calls exchange only when there is one.
    if (!m_options.debugToken.isEmpty())
        m_transport = std::make_unique<FirebaseTransport>(m_options.exchangeOrigin);
}

FirebaseAppCheck::~FirebaseAppCheck() = default;

void FirebaseAppCheck::activate(FirebaseApp &app)
{
    app.appCheck().activate();
}

FirebaseAppCheck::Provider FirebaseAppCheck::provider() const
{
    return m_options.debugToken.isEmpty() ? Provider::none : Provider::debug;
}

bool FirebaseAppCheck::hasFreshToken() const
{
    return !m_token.isEmpty() && QDateTime::currentDateTimeUtc() < m_refreshAfter;
}

QCoro::Task<QString> FirebaseAppCheck::token()
{
    if (!m_active || provider() == Provider::none)
        co_return QString();
    const QPointer<FirebaseAppCheck> self(this);
    // This is a loop because another caller may start a new exchange before this one resumes; each
    // wake checks that the object still exists before touching its members.
    while (m_exchanging) {
        co_await qCoro(this, &FirebaseAppCheck::exchangeEnded);
        if (!self)
            throw AppException(QStringLiteral("App Check is no longer available"));
        // The exchange waited for failed: so does this request.
        if (!m_exchanging && m_lastFailure)
            std::rethrow_exception(m_lastFailure);
    }
    if (!hasFreshToken())
        co_await exchange();
    co_return QString(m_token);
}

QCoro::Task<> FirebaseAppCheck::exchange()
{
    const QPointer<FirebaseAppCheck> self(this);
    m_exchanging = true;
    // The project, app and API key are percent-encoded, so none of them can change the path or the
    // query.
    const QUrl url(m_options.exchangeOrigin.toString(QUrl::FullyEncoded) + QStringLiteral("/v1/projects/")
                   + QString::fromLatin1(QUrl::toPercentEncoding(m_options.projectId)) + QStringLiteral("/apps/")
                   + QString::fromLatin1(QUrl::toPercentEncoding(m_options.appId))
                   + QStringLiteral(":exchangeDebugToken?key=")
                   + QString::fromLatin1(QUrl::toPercentEncoding(m_options.apiKey)));
    QNetworkRequest request = m_transport->request(url);
    request.setRawHeader("Content-Type", "application/json");
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["debug_token"] = m_options.debugToken.toStdString();
    const QByteArray payload = QByteArray::fromStdString(body.dump());

    std::exception_ptr failure;
    try {
        const FirebaseTransport::Reply reply = co_await m_transport->send(request, "POST", payload);
        const nlohmann::ordered_json answer = FirebaseTransport::json(reply, url);
        const std::string token = answer.is_object() ? answer.value("token", std::string()) : std::string();
        // The lifetime arrives as a duration string such as "3600s"; a missing or malformed one
        // rejects the token.
        const qint64 life = answer.is_object() ? seconds(answer.value("ttl", std::string())) : -1;
        if (token.empty() || life < 0)
            throw AppException(QStringLiteral("The App Check service gave no usable token"));
        if (self) {
            m_token = QString::fromStdString(token);
            // Renews 5 minutes early, or halfway through a short life: 3600 s gives 3300 s, and
            // 400 s gives 400 - 200 = 200 s.
            m_refreshAfter = QDateTime::currentDateTimeUtc().addSecs(life - std::min(renewalMarginSeconds, life / 2));
            qCDebug(lcFirebase).noquote() << QStringLiteral("App Check token exchanged, valid for %1 s").arg(life);
        }
    } catch (const std::exception &error) {
        failure = std::make_exception_ptr(
            AppException(QStringLiteral("App Check token could not be obtained: %1").arg(QString::fromUtf8(error.what()))));
    }
    // The object was destroyed while the request ran, so no member may be touched.
    if (!self)
        throw AppException(QStringLiteral("App Check is no longer available"));
    // The failure is stored before m_exchanging clears and the signal fires, so each waiter that
    // wakes sees this exchange's outcome.
    m_lastFailure = failure;
    m_exchanging = false;
    emit exchangeEnded();
    if (failure)
        std::rethrow_exception(failure);
}
