#include "wifisync/wifi_sync_fixture.h"

#include "utils/path_text.h"

namespace {

// A phone's name holding a line or paragraph separator (which local names
// may hold) never breaks a line of the developer log: it is written escaped.
TEST_F(WifiSyncTest, ThePhonesNamesStayOnOneLineOfTheLog)
{
    LogCapture log;
    phone.addFile("patients/Case 12/line\u2028separator.txt", "one");
    phone.addFile("patients/Case 12/paragraph\u2029separator.txt", "two");
    phone.useTreeOfFiles({{"Case 12", 7}});
    connectToPhone();

    EXPECT_TRUE(sync(false, {QStringLiteral("case 12")}).success);

    for (const QString &line : log.lines())
        EXPECT_EQ(pathText::shown(line), line);
    EXPECT_EQ(log.linesContaining(QStringLiteral("✅ Downloaded: patients/Case 12/line\\u2028separator.txt -> ")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("✅ Downloaded: patients/Case 12/paragraph\\u2029separator.txt -> ")).size(),
              1);
}

} // namespace
