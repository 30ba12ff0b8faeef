#pragma once

#include "services/api/network_client.h"
#include "services/api/network_manager.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// The process's REST client stack: made by the first call, bound to that
// call's base URL and kept for the life of the process. A later call with
// another base URL gets the first stack unchanged.

// The manager of the stack, once the stored session token has been loaded,
// so a token of an earlier run goes with the first request.
QCoro::Task<std::shared_ptr<NetworkManager>> getAuthNetworkManager(QString baseUrl);
std::shared_ptr<NetworkClient> getClient(const QString &baseUrl);

// Forgets the stack so that a test can build a new one.
void resetNetworking();
