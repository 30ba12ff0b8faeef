/*
 * Talks to the identity service over REST; every request goes through exchange, which POSTs one
 * body and turns the reply into a JSON object or a typed exception. Password sign-in and sign-up
 * share passwordRequest, which posts JSON through _post (adding the API key after checking one is
 * configured) and decodes the credential fields. refresh instead posts a form to the token origin
 * through exchange directly, so it checks the key itself. The shared network manager is handed to
 * exchange by value, keeping it alive while a request is in flight.
 */
#include "services/auth/firebase_rest_auth.h"

#include "model/decode_error.h"
#include "model/format_error.h"
#include "model/json_parse.h"
#include "services/api/http_reply.h"
#include "services/auth/firebase_rest_auth_exception.h"

#include <QUrlQuery>

namespace {

using Json = nlohmann::ordered_json;

// Appended to an origin that has no trailing slash; the first three go to the identity origin, the
// last to the token origin.
constexpr const char *signInPath = "/v1/accounts:signInWithPassword";
constexpr const char *signUpPath = "/v1/accounts:signUp";
constexpr const char *resetPath = "/v1/accounts:sendOobCode";
constexpr const char *tokenPath = "/v1/token";

QString withoutTrailingSlash(QString origin)
{
    // Drops every trailing slash, so an origin ending in "//" still joins a path that starts with
    // "/" into a single slash.
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QUrl withKey(QUrl url, const QString &apiKey)
{
    // The API key becomes the only query item; setQuery replaces any query the URL already had.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), apiKey);
    url.setQuery(query);
    return url;
}

// The failure of an answer other than 200: the service's whole error message
// as code and as message.
FirebaseRestAuthException refusal(const Json &answer)
{
    // Looks for error.message in the body; any other shape, including a missing or null message,
    // gives the fixed UNKNOWN_ERROR refusal.
    if (answer.is_object()) {
        const auto error = answer.find("error");
        if (error != answer.end() && error->is_object()) {
            const auto message = error->find("message");
            if (message != error->end() && !message->is_null()) {
                // A message that is not text is kept in its JSON form, so a number 5 becomes "5".
                const QString text = QString::fromStdString(message->is_string() ? message->get<std::string>()
                                                                                 : message->dump());
                return FirebaseRestAuthException(text, text);
            }
        }
    }
    return FirebaseRestAuthException(QStringLiteral("UNKNOWN_ERROR"), QStringLiteral("Firebase request failed"));
}

QString requiredText(const Json &answer, const char *key)
{
    const auto value = answer.find(key);
    // An absent or non-text value fails decoding and names the key.
    if (value == answer.end() || !value->is_string())
        throw DecodeError(QString::fromLatin1(key), QStringLiteral("expected a text"));
    return QString::fromStdString(value->get<std::string>());
}

QString optionalText(const Json &answer, const char *key)
{
    const auto value = answer.find(key);
    // An absent or non-text value gives an empty string, which IdentityCredentials reads as no
    // refresh token.
    return value != answer.end() && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

// The service sends the lifetime as a text of seconds; the default lifetime
// when it sends none that makes sense.
std::chrono::seconds lifetime(const Json &answer, const char *key)
{
    // A default-constructed credential supplies the fallback lifetime of 3600 seconds.
    const IdentityCredentials defaults;
    const auto value = answer.find(key);
    if (value == answer.end())
        return defaults.expiresIn;
    qint64 seconds = 0;
    // toLongLong yields 0 for unparsable text, so "3600" gives 3600 s, while "abc", "0", "-5" or a
    // fractional number such as 12.5 all fall back to 3600 s.
    if (value->is_string())
        seconds = QString::fromStdString(value->get<std::string>()).toLongLong();
    else if (value->is_number_integer())
        seconds = value->get<qint64>();
    return seconds > 0 ? std::chrono::seconds(seconds) : defaults.expiresIn;
}

} // namespace

// Both origins are trimmed once here, so every later URL is an origin plus a path constant.
FirebaseRestAuth::FirebaseRestAuth(QString identityOrigin, QString secureTokenOrigin, QString apiKey)
    : m_identityOrigin(withoutTrailingSlash(std::move(identityOrigin)))
    , m_secureTokenOrigin(withoutTrailingSlash(std::move(secureTokenOrigin)))
    , m_apiKey(std::move(apiKey))
    , m_network(std::make_shared<QNetworkAccessManager>())
{
}

QCoro::Task<QString> FirebaseRestAuth::signIn(QString email, QString password) const
{
    // Only the identity token is kept; the refresh token and the lifetime are dropped.
    const IdentityCredentials credentials = co_await signInCredentials(email, password);
    co_return credentials.idToken;
}

QCoro::Task<QString> FirebaseRestAuth::signUp(QString email, QString password) const
{
    const IdentityCredentials credentials = co_await signUpCredentials(email, password);
    co_return credentials.idToken;
}

QCoro::Task<IdentityCredentials> FirebaseRestAuth::signInCredentials(QString email, QString password) const
{
    return passwordRequest(signInPath, std::move(email), std::move(password));
}

QCoro::Task<IdentityCredentials> FirebaseRestAuth::signUpCredentials(QString email, QString password) const
{
    return passwordRequest(signUpPath, std::move(email), std::move(password));
}

QCoro::Task<IdentityCredentials> FirebaseRestAuth::passwordRequest(const char *path, QString email,
                                                                   QString password) const
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    // Asks the service to return the refresh token along with the identity token.
    body["returnSecureToken"] = true;
    QCoro::Task<Json> posting = _post(identityUrl(path), std::move(body));
    const Json answer = co_await posting;
    IdentityCredentials credentials;
    // The identity token must be present; the refresh token and the lifetime may be missing.
    credentials.idToken = requiredText(answer, "idToken");
    credentials.refreshToken = optionalText(answer, "refreshToken");
    credentials.expiresIn = lifetime(answer, "expiresIn");
    co_return credentials;
}

QCoro::Task<> FirebaseRestAuth::sendPasswordReset(QString email) const
{
    Json body = Json::object();
    body["requestType"] = "PASSWORD_RESET";
    body["email"] = email.toStdString();
    QCoro::Task<Json> posting = _post(identityUrl(resetPath), std::move(body));
    // The answer's content is not used; only a failure reaches the caller.
    co_await posting;
}

QCoro::Task<IdentityCredentials> FirebaseRestAuth::refresh(QString refreshToken) const
{
    // This path bypasses _post, so the missing-key check is made here.
    _assertConfigured();
    const QUrl url = withKey(QUrl(m_secureTokenOrigin + QLatin1String(tokenPath)), m_apiKey);
    // The refresh token is percent-encoded so that characters like & or = cannot break the form.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    QCoro::Task<Json> posting = exchange(m_network, url, QByteArrayLiteral("application/x-www-form-urlencoded"), form);
    const Json answer = co_await posting;
    IdentityCredentials credentials;
    // The token endpoint answers with snake_case keys, unlike the camelCase keys of the account
    // endpoints.
    credentials.idToken = requiredText(answer, "id_token");
    credentials.refreshToken = optionalText(answer, "refresh_token");
    credentials.expiresIn = lifetime(answer, "expires_in");
    co_return credentials;
}

void FirebaseRestAuth::_assertConfigured() const
{
    if (m_apiKey.isEmpty())
        throw FirebaseRestAuthException(QStringLiteral("NO_API_KEY"),
                                        QStringLiteral("Firebase API key not configured for this platform."));
}

QCoro::Task<Json> FirebaseRestAuth::_post(QUrl url, Json body) const
{
    _assertConfigured();
    // The API key is attached here, so identityUrl builds URLs without it.
    QCoro::Task<Json> posting = exchange(m_network, withKey(url, m_apiKey), QByteArrayLiteral("application/json"),
                                         QByteArray::fromStdString(body.dump()));
    co_return co_await posting;
}

QUrl FirebaseRestAuth::identityUrl(const char *path) const
{
    return QUrl(m_identityOrigin + QLatin1String(path));
}

QCoro::Task<Json> FirebaseRestAuth::exchange(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                             QByteArray contentType, QByteArray payload)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Content-Type"), contentType);
    // The body holds a password or a refresh token: it goes to this origin only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const QByteArray verb = QByteArrayLiteral("POST");
    const HttpReply reply = co_await HttpReply::send(network, request, verb, payload);
    // Checked before the body or the status, because no answer arrived at all.
    if (reply.isTransportFailure())
        throw reply.failure(QStringLiteral("POST"), url);
    // Parsed even for error statuses so that refusal can read the service's error message.
    const Json answer = parseJson(reply.body);
    // A body that is not JSON is a FormatError whatever its status.
    if (answer.is_discarded())
        throw FormatError(QString(), QStringLiteral("the identity service's answer is not JSON"));
    // Any status other than exactly 200, including other 2xx codes, is a refusal.
    if (reply.status != 200)
        throw refusal(answer);
    // A 200 answer that is JSON but not an object, such as an array, fails decoding.
    if (!answer.is_object())
        throw DecodeError(QString(), QStringLiteral("expected an object"));
    co_return answer;
}
