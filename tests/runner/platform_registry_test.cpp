/*
 * Checks that the registry hands out one registrar per channel name and records the names in
 * order. A facility is stored under the interface type it was provided as. Only one non-null
 * provider is accepted per interface, whichever channel offers it.
 */
#include "platform/platform_registry.h"
#include "support/fake_file_opener.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PlatformRegistry, KeepsChannelsInRegistrationOrderAndRefusesADuplicate)
{
    PlatformRegistry registry;
    registry.registrarFor("sharing");
    registry.registrarFor("audio_session");
    // The duplicate throws std::logic_error and adds no second entry, so the list below still
    // names the channel once.
    EXPECT_THROW(registry.registrarFor("sharing"), std::logic_error);
    registry.registrarFor("sqlite");

    EXPECT_EQ(registry.registeredNames(), QStringList({"sharing", "audio_session", "sqlite"}));
}

TEST(PlatformRegistry, ResolvesAFacilityUnderItsInterfaceOnly)
{
    PlatformRegistry registry;
    PlatformRegistrar &launcher = registry.registrarFor("url_launcher");
    // Registrars handed out earlier stay usable while more channels arrive.
    for (int i = 0; i < 40; ++i)
        registry.registrarFor(QString::number(i));
    // Nothing has provided a FileOpener yet, so the lookup yields null rather than throwing.
    EXPECT_EQ(registry.facility<FileOpener>(), nullptr);

    auto opener = std::make_shared<FakeFileOpener>();
    launcher.provide<FileOpener>(opener);

    EXPECT_EQ(registry.facility<FileOpener>(), opener);
    // Looking up the concrete type finds nothing, because the facility is keyed by the interface
    // named in provide.
    EXPECT_EQ(registry.facility<FakeFileOpener>(), nullptr);
}

TEST(PlatformRegistry, RefusesASecondOrAnEmptyProvider)
{
    PlatformRegistry registry;
    auto first = std::make_shared<FakeFileOpener>();
    registry.registrarFor("url_launcher").provide<FileOpener>(first);

    PlatformRegistrar &other = registry.registrarFor("sharing");
    EXPECT_THROW(other.provide<FileOpener>(std::make_shared<FakeFileOpener>()), std::logic_error);
    // A null provider is refused even though the first one is already in place; the first provider
    // stays resolvable.
    EXPECT_THROW(other.provide<FileOpener>(nullptr), std::logic_error);
    EXPECT_EQ(registry.facility<FileOpener>(), first);
}

} // namespace
