/*
 * Tests AppConfig: _resolveApiBaseUrl adds a trailing slash only when one is missing, the values
 * from fromBuild pass validation, and validate throws AppException for each address field, the
 * Firebase database URL included, when it is plain http off loopback, uses another scheme, or is
 * empty.
 */
#include "platform/app_config.h"
#include "utils/app_exception.h"

#include <gtest/gtest.h>

namespace {

AppConfig localStack()
{
    AppConfig config;
    config.apiBaseUrl = QStringLiteral("https://api.example.com/");
    config.identityOrigin = QStringLiteral("https://identity.example.com");
    config.secureTokenOrigin = QStringLiteral("http://127.0.0.1:18081");
    config.storageOrigin = QStringLiteral("http://localhost:18082");
    config.avatarServiceUrl = QStringLiteral("http://[::1]:18084");
    config.firebase.databaseUrl = QStringLiteral("https://db.example.com");
    return config;
}

TEST(AppConfig, ResolvesTheBaseUrlWithOneTrailingSlash)
{
    AppConfig config;
    config.apiBaseUrl = QStringLiteral("https://api.example.com/api");
    EXPECT_EQ(config._resolveApiBaseUrl(), QStringLiteral("https://api.example.com/api/"));
    config.apiBaseUrl = QStringLiteral("https://api.example.com/api/");
    EXPECT_EQ(config._resolveApiBaseUrl(), QStringLiteral("https://api.example.com/api/"));
}

TEST(AppConfig, TheBuildsOwnValuesAreValid)
{
    EXPECT_NO_THROW(AppConfig::fromBuild());
}

// Every address: https anywhere, http only on the loopback host.
TEST(AppConfig, RefusesAnInsecureOrMissingAddress)
{
    EXPECT_NO_THROW(localStack().validate());
    // Pointers to members let one loop spoil each top-level address in turn; firebase.databaseUrl
    // sits in a nested struct, so it is checked separately below.
    QString AppConfig::*const fields[] = {&AppConfig::apiBaseUrl, &AppConfig::identityOrigin,
                                          &AppConfig::secureTokenOrigin, &AppConfig::storageOrigin,
                                          &AppConfig::avatarServiceUrl};
    // The bad values are plain http to a public name, plain http to a private address, a non-http
    // scheme on loopback, and an empty string.
    for (const QString &bad : {QStringLiteral("http://api.example.com/"), QStringLiteral("http://10.0.0.1/"),
                              QStringLiteral("ftp://127.0.0.1/"), QString()}) {
        for (QString AppConfig::*field : fields) {
            AppConfig config = localStack();
            config.*field = bad;
            EXPECT_THROW(config.validate(), AppException) << bad.toStdString();
        }
        AppConfig config = localStack();
        config.firebase.databaseUrl = bad;
        EXPECT_THROW(config.validate(), AppException) << bad.toStdString();
    }
}

} // namespace
