/*
 * Registers a QtFileDialogs as the FileDialogs facility, filed under the interface type.
 */
#include "platform/plugins/file_selector_plugin.h"

#include "platform/platform_registrar.h"
#include "platform/qt_file_dialogs.h"

void registerFileSelectorPlugin(PlatformRegistrar &registrar)
{
    registrar.provide<FileDialogs>(std::make_shared<QtFileDialogs>());
}
