/*
 * Registers every platform plug-in from a fixed table that pairs a registration name with the
 * function that installs it. For each row, in table order, the registry hands out a registrar for
 * that name and the row's function is called with it. Most rows share registerChannelOnlyPlugin;
 * file_selector, secure_storage and url_launcher each have their own function. The table holds 21
 * distinct names, so each is registered exactly once.
 */
#include "register_generated_plugins.h"

#include "platform/platform_registry.h"
#include "platform/plugins/channel_only_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/plugins/url_launcher_plugin.h"

namespace {

// One row of the table: the name the registrar is requested under, and the function that receives
// that registrar.
struct PluginEntry {
    const char *registrationName;
    void (*registerWith)(PlatformRegistrar &);
};

// Order here is the registration order. A name added twice would be registered twice, since
// nothing checks for duplicates.
const PluginEntry plugins[] = {
    {"audio_session", registerChannelOnlyPlugin},
    {"network_connectivity", registerChannelOnlyPlugin},
    {"device_information", registerChannelOnlyPlugin},
    {"file_picker", registerChannelOnlyPlugin},
    {"file_selector", registerFileSelectorPlugin},
    {"firebase_app_check", registerChannelOnlyPlugin},
    {"firebase_auth", registerChannelOnlyPlugin},
    {"firebase_core", registerChannelOnlyPlugin},
    {"firebase_database", registerChannelOnlyPlugin},
    {"firebase_storage", registerChannelOnlyPlugin},
    {"image_compression", registerChannelOnlyPlugin},
    {"secure_storage", registerSecureStoragePlugin},
    {"audio_playback", registerChannelOnlyPlugin},
    {"network_information", registerChannelOnlyPlugin},
    {"standard_directories", registerChannelOnlyPlugin},
    {"audio_recording", registerChannelOnlyPlugin},
    {"sharing", registerChannelOnlyPlugin},
    {"preferences", registerChannelOnlyPlugin},
    {"sqlite", registerChannelOnlyPlugin},
    {"url_launcher", registerUrlLauncherPlugin},
    {"video_compression", registerChannelOnlyPlugin},
};

} // namespace

void RegisterGeneratedPlugins(PlatformRegistry &registry)
{
    // The names are plain ASCII literals, so the Latin-1 conversion gives the same text as a
    // QString.
    for (const PluginEntry &plugin : plugins)
        plugin.registerWith(registry.registrarFor(QString::fromLatin1(plugin.registrationName)));
}
