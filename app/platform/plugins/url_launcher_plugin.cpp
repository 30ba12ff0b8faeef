/*
 * Registers a DesktopFileOpener as the FileOpener facility, filed under the interface type.
 */
#include "platform/plugins/url_launcher_plugin.h"

#include "platform/desktop_file_opener.h"
#include "platform/platform_registrar.h"

void registerUrlLauncherPlugin(PlatformRegistrar &registrar)
{
    registrar.provide<FileOpener>(std::make_shared<DesktopFileOpener>());
}
