/*
 * Registers a KeychainSecretStore, with its default service name and time-out, as the SecretStore
 * facility.
 */
#include "platform/plugins/secure_storage_plugin.h"

#include "platform/keychain_secret_store.h"
#include "platform/platform_registrar.h"

void registerSecureStoragePlugin(PlatformRegistrar &registrar)
{
    registrar.provide<SecretStore>(std::make_shared<KeychainSecretStore>());
}
