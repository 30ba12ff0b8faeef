/*
 * Defines each repository method by forwarding to the manager method from the same row and
 * unwrapping its Result. A Success returns the model and an Error rethrows its exception.
 */
#include "services/api/network_repository.h"

namespace {

// The manager method is a pointer-to-member template argument, so one template serves every row.
template <typename Call, auto managerMethod>
QCoro::Task<typename Call::Response> send(std::shared_ptr<NetworkManager> manager, typename Call::Request request)
{
    // The shared manager pointer held by this coroutine keeps the manager alive while the call is
    // pending.
    QCoro::Task<Result<typename Call::Response>> calling = ((*manager).*managerMethod)(std::move(request));
    co_return NetworkRepository::_unwrap(co_await calling);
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
