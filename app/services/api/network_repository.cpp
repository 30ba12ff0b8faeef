#include "services/api/network_repository.h"

#include "model/json_codec.h"

#include <QDebug>

namespace {

// The console line of a desktop login, built from the fields that are safe
// to show: never the token, the password or the raw account values.
void printSignInResponse(const SignUpResponse &response)
{
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["meta"] = response.meta.toJson();
    nlohmann::ordered_json data;
    if (response.data) {
        data = nlohmann::ordered_json::object();
        data["id"] = JsonCodec::encode(response.data->id);
        data["username"] = JsonCodec::encode(response.data->username);
        data["name"] = JsonCodec::encode(response.data->name);
        data["storage_type"] = JsonCodec::encode(response.data->storage_type);
    }
    line["data"] = data;
    qInfo().noquote() << QStringLiteral("Sign In Response: ") + QString::fromStdString(line.dump());
}

template <typename Call, auto managerMethod>
QCoro::Task<typename Call::Response> send(std::shared_ptr<NetworkManager> manager, typename Call::Request request)
{
    QCoro::Task<Result<typename Call::Response>> calling = ((*manager).*managerMethod)(std::move(request));
    typename Call::Response response = NetworkRepository::_unwrap(co_await calling);
    if constexpr (std::is_same_v<Call, WindowsSignInCall>)
        printSignInResponse(response);
    co_return response;
}

} // namespace

NetworkRepository::NetworkRepository(std::shared_ptr<NetworkManager> manager)
    : m_manager(std::move(manager))
{
}

#define VANDRO_DEFINE_REPOSITORY_METHOD(Call, managerMethod, repositoryMethod, accessor, Request, Response)  \
    QCoro::Task<Response> NetworkRepository::repositoryMethod(Request request) const                         \
    {                                                                                                        \
        return send<Call, &NetworkManager::managerMethod>(m_manager, std::move(request));                    \
    }
VANDRO_REST_CALLS(VANDRO_DEFINE_REPOSITORY_METHOD)
#undef VANDRO_DEFINE_REPOSITORY_METHOD
