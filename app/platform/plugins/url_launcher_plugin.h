#pragma once

class PlatformRegistrar;

// Provides the FileOpener that hands files to the default application.
void registerUrlLauncherPlugin(PlatformRegistrar &registrar);
