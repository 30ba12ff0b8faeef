#pragma once

class PlatformRegistrar;

// Provides the SecretStore over the desktop's secure credential store.
void registerSecureStoragePlugin(PlatformRegistrar &registrar);
