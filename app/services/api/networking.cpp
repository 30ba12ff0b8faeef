#include "services/api/networking.h"

#include "services/auth/auth_session.h"
#include "services/auth/token_store.h"

namespace {

// Never released: the network access manager must not outlive the
// application object in a static destructor.
struct Stack {
    std::shared_ptr<HttpClient> httpClient;
    std::shared_ptr<NetworkClient> client;
    std::shared_ptr<NetworkManager> manager;
};

Stack &stack()
{
    static Stack *const process = new Stack;
    return *process;
}

// Request hook: the session token, read as the request leaves, so a request
// started after a 401 goes without it.
void attachSessionToken(QNetworkRequest &request)
{
    const std::optional<QString> &token = TokenStore::instance().token();
    if (token && !token->isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + token->toLatin1());
}

// Error hook: a 401 ends the session. The token is gone before the caller
// sees the failure; the sign-in screen follows without being awaited.
QCoro::Task<> endSessionOnUnauthorized(HttpError failure)
{
    if (failure.status() != 401)
        co_return;
    co_await TokenStore::instance().clear();
    // Started, not awaited: it catches and logs its own failures.
    AuthSession::handleUnauthorized();
}

std::shared_ptr<HttpClient> _createHttpClient(const QString &baseUrl)
{
    auto http = std::make_shared<HttpClient>(baseUrl);
    http->setRequestHook(attachSessionToken);
    http->setErrorHook(endSessionOnUnauthorized);
    return http;
}

std::shared_ptr<HttpClient> _getHttpClient(const QString &baseUrl)
{
    Stack &process = stack();
    if (!process.httpClient)
        process.httpClient = _createHttpClient(baseUrl);
    return process.httpClient;
}

} // namespace

std::shared_ptr<NetworkClient> getClient(const QString &baseUrl)
{
    Stack &process = stack();
    if (!process.client)
        process.client = std::make_shared<NetworkClient>(_getHttpClient(baseUrl));
    return process.client;
}

QCoro::Task<std::shared_ptr<NetworkManager>> getAuthNetworkManager(QString baseUrl)
{
    Stack &process = stack();
    if (!process.manager)
        process.manager = std::make_shared<NetworkManager>(getClient(baseUrl));
    const std::shared_ptr<NetworkManager> manager = process.manager;
    co_await TokenStore::instance().hydrate();
    co_return manager;
}

void resetNetworking()
{
    stack() = Stack();
}
