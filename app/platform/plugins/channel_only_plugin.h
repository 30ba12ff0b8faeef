#pragma once

class PlatformRegistrar;

// The entry of a plug-in kind the application does not use on Linux: its
// channel is registered and it provides nothing.
void registerChannelOnlyPlugin(PlatformRegistrar &registrar);
