/*
 * Checks the bundle property lists in the runner folder. The release and debug entitlements must
 * grant exactly the same fixed set of sandbox rights, and Info.plist must name the executable, the
 * minimum system and a microphone usage text. readPropertyList flattens the top-level dictionary
 * into a key-to-text map, so the tests compare plain maps.
 */
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The top-level dictionary of a property list, each value as text
// ("true"/"false" for booleans, the element name for anything else).
QMap<QString, QString> readPropertyList(const QString &fileName)
{
    // The folder is given at build time through the VANDRO_RUNNER_DIR macro.
    const QString path = QStringLiteral(VANDRO_RUNNER_DIR "/") + fileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << fileName.toStdString();
        return {};
    }
    QMap<QString, QString> entries;
    QXmlStreamReader xml(&file);
    // Only a <plist> whose first child is a <dict> is read; any other shape leaves the map empty,
    // and the expectations then fail on missing keys.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("plist")
        && xml.readNextStartElement() && xml.name() == QLatin1String("dict")) {
        while (xml.readNextStartElement()) {
            // Entries must alternate key and value.
            if (xml.name() != QLatin1String("key")) {
                ADD_FAILURE() << "value without key in " << fileName.toStdString();
                return {};
            }
            const QString key = xml.readElementText();
            // A key with no value ends the loop and is left out.
            if (!xml.readNextStartElement())
                break;
            const QString type = xml.name().toString();
            // IncludeChildElements lets a nested array or dict be read without an error; only its
            // element name is kept. For example, <true/> is stored as "true" and
            // <string>15.0</string> as "15.0".
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.insert(key, type == "string" ? text : type);
        }
    }
    // Parse errors are reported even when the loop stopped early.
    EXPECT_FALSE(xml.hasError()) << fileName.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

class Entitlements : public testing::TestWithParam<const char *> {};

TEST_P(Entitlements, GrantExactlyTheSandboxedClientRights)
{
    // A QMap returns keys() and values() in key order, so comparing both requires the same keys
    // with the same values and no extra entries.
    const QMap<QString, QString> expected{
        {"com.apple.security.app-sandbox", "true"},
        {"com.apple.security.device.audio-input", "true"},
        {"com.apple.security.files.user-selected.read-write", "true"},
        {"com.apple.security.network.client", "true"},
    };
    const auto entries = readPropertyList(GetParam());
    EXPECT_EQ(entries.keys(), expected.keys());
    EXPECT_EQ(entries.values(), expected.values());
    EXPECT_FALSE(entries.contains("com.apple.security.network.server"));
}

// Both entitlements files must grant the same rights.
INSTANTIATE_TEST_SUITE_P(Runner, Entitlements,
                         testing::Values("Release.entitlements", "DebugProfile.entitlements"));

TEST(InfoPlist, NamesTheExecutableAndTheSystemItNeeds)
{
    const auto entries = readPropertyList("Info.plist");
    EXPECT_EQ(entries.value("CFBundleExecutable"), "Vandro");
    EXPECT_EQ(entries.value("CFBundleName"), "Vandro");
    EXPECT_EQ(entries.value("CFBundleDisplayName"), "Vandro");
    EXPECT_EQ(entries.value("LSMinimumSystemVersion"), "15.0");
    EXPECT_EQ(entries.value("NSPrincipalClass"), "NSApplication");
    // The microphone right is granted, and macOS ends an app that uses the
    // microphone without saying why.
    EXPECT_FALSE(entries.value("NSMicrophoneUsageDescription").isEmpty());
}

} // namespace
