#pragma once

class PlatformRegistry;

// Registers every platform plug-in with `registry`, each once, in a fixed
// order.
void RegisterGeneratedPlugins(PlatformRegistry &registry);
