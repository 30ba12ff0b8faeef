#pragma once

class PlatformRegistrar;

// Provides the FileDialogs: open-file, open-files, save-location and
// choose-folder pickers.
void registerFileSelectorPlugin(PlatformRegistrar &registrar);
