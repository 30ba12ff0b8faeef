/*
 * Runs the runner's plug-in registration on a fresh registry. It checks the channel list against
 * the shared expected names and confirms that the facilities the app resolves are provided. It
 * also checks that the provided file opener reports failure for a missing or empty path.
 */
#include "register_generated_plugins.h"
#include "runner/plugin_names.h"

#include "platform/file_dialogs.h"
#include "platform/file_opener.h"
#include "platform/platform_registry.h"
#include "platform/secret_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RegisterGeneratedPlugins, RegistersEveryKindOnceInOrder)
{
    PlatformRegistry registry;
    RegisterGeneratedPlugins(registry);

    EXPECT_EQ(registry.registeredNames(), expectedPluginNames());
    // The first channel is already registered, so the second pass throws std::logic_error from the
    // duplicate check.
    EXPECT_THROW(RegisterGeneratedPlugins(registry), std::logic_error);
}

TEST(RegisterGeneratedPlugins, ProvidesTheFacilitiesAppResolves)
{
    PlatformRegistry registry;
    RegisterGeneratedPlugins(registry);

    EXPECT_NE(registry.facility<FileDialogs>(), nullptr);
    EXPECT_NE(registry.facility<FileOpener>(), nullptr);
    EXPECT_NE(registry.facility<SecretStore>(), nullptr);
}

TEST(RegisterGeneratedPlugins, TheFileOpenerRefusesAPathThatDoesNotExist)
{
    PlatformRegistry registry;
    RegisterGeneratedPlugins(registry);
    // The directory is removed when it goes out of scope; inside it, the file name below is
    // certain not to exist.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const auto opener = registry.facility<FileOpener>();
    ASSERT_NE(opener, nullptr);
    EXPECT_FALSE(opener->open(dir.filePath("missing.pdf")));
    // An empty path is refused in the same way as a missing file.
    EXPECT_FALSE(opener->open(QString()));
}

} // namespace
