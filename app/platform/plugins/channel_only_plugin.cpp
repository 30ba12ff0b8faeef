/*
 * Provides nothing; registering the channel is all this entry does.
 */
#include "platform/plugins/channel_only_plugin.h"

void registerChannelOnlyPlugin(PlatformRegistrar &)
{
}
