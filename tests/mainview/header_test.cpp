/*
 * Tests the main view header: the storage card's texts and bar, the mode card with its switch, and
 * how the header arranges its cards at each width. The mode tests click the switch, then check
 * that the drive provider, the saved preference and the card follow. The switch shows the
 * provider's mode, not the click itself. HeaderArrangement builds a bare ModernHeader over
 * HomeServices, shows it, and resizes it to its own height hint before reading the arrangement.
 */
#include "mainview/main_view_fixture.h"

#include "platform/preferences.h"
#include "view/main/mode_card.h"
#include "view/main/modern_header.h"
#include "view/main/storage_bar.h"
#include "view/main/storage_card.h"
#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/toggle_switch.h"

#include <QSignalSpy>
#include <QTest>

#include <ostream>
#include <string>

namespace {

using Header = MainViewTest;

TEST_F(Header, ShowsTheQuotaTextsAndTheOnlineModeAtFirst)
{
    DesktopMainView *view = showMainView();
    StorageCard *storage = view->header()->storageCard();
    EXPECT_EQ(storage->amountText()->text(), QStringLiteral("0 / 0 GB"));
    EXPECT_EQ(storage->percentText()->text(), QStringLiteral("0% used"));
    EXPECT_EQ(storage->bar()->fill(), 0.0);
    ModeCard *mode = view->header()->modeCard();
    EXPECT_EQ(mode->titleText()->text(), QStringLiteral("Online Mode"));
    EXPECT_EQ(mode->lineText()->text(), QStringLiteral("Connected to cloud"));
    EXPECT_FALSE(mode->modeSwitch()->isOn());
    EXPECT_EQ(mode->modeSwitch()->trackColor(), MainViewStyle::onlineGreen);
    EXPECT_EQ(mode->tile()->look().iconColor, MainViewStyle::onlineGreen);
}

TEST_F(Header, StorageCardShowsTheTextsAsTheyStand)
{
    StorageCard card;
    // The texts are kept as given. 0.53 of 15 is about 3.5%, which the card shows as 4%.
    card.setUsage(QStringLiteral("0.53"), QStringLiteral("15"));
    EXPECT_EQ(card.amountText()->text(), QStringLiteral("0.53 / 15 GB"));
    EXPECT_EQ(card.percentText()->text(), QStringLiteral("4% used"));
    // 0.53 / 15 = 0.0353.
    EXPECT_NEAR(card.bar()->fill(), 0.0353, 1e-4);
    card.setUsage(QStringLiteral("20.00"), QStringLiteral("15"));
    // 20 of 15 caps the bar at 1.0, while the text still reads 133% (20 / 15 = 1.333).
    EXPECT_EQ(card.bar()->fill(), 1.0);
    EXPECT_EQ(card.percentText()->text(), QStringLiteral("133% used"));
}

TEST_F(Header, SwitchTurnsOfflineModeOnThroughTheProvider)
{
    DesktopMainView *view = showMainView();
    ModeCard *mode = view->header()->modeCard();
    QTest::mouseClick(mode->modeSwitch(), Qt::LeftButton);
    // offlineMode is true at once, while the backend and the card's texts change later, hence the
    // QTRY checks.
    EXPECT_TRUE(drive->offlineMode());
    EXPECT_EQ(prefs().getBool(QStringLiteral("desktop_offline_mode")), true);
    QTRY_COMPARE(drive->backend(), StorageBackend::device);
    QTRY_COMPARE(mode->titleText()->text(), QStringLiteral("Offline Mode"));
    EXPECT_EQ(mode->lineText()->text(), QStringLiteral("Viewing local data"));
    EXPECT_TRUE(mode->modeSwitch()->isOn());
    EXPECT_EQ(mode->modeSwitch()->trackColor(), MainViewStyle::offlineOrange);
    EXPECT_EQ(mode->tile()->look().iconColor, MainViewStyle::offlineOrange);

    QTest::mouseClick(mode->modeSwitch(), Qt::LeftButton);
    EXPECT_FALSE(drive->offlineMode());
    QTRY_COMPARE(mode->titleText()->text(), QStringLiteral("Online Mode"));
    EXPECT_EQ(drive->backend(), StorageBackend::cloud);
}

TEST_F(Header, SwitchShowsTheProvidersModeNotItsOwn)
{
    DesktopMainView *view = showMainView();
    ToggleSwitch *modeSwitch = view->header()->modeCard()->modeSwitch();
    // A click asks; only the provider's notification changes what it shows.
    QSignalSpy requests(modeSwitch, &ToggleSwitch::toggleRequested);
    modeSwitch->click();
    ASSERT_EQ(requests.size(), 1);
    // The request carries true, the mode asked for, yet the switch stays off until the provider's
    // notification arrives.
    EXPECT_EQ(requests.first().first().toBool(), true);
    EXPECT_FALSE(modeSwitch->isOn());
    QTRY_VERIFY(modeSwitch->isOn());
}

struct ArrangementCase {
    const char *name;
    int width;
    HeaderLayout::Arrangement arrangement;
    bool compact;
};

void PrintTo(const ArrangementCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeaderArrangement : public HomeServices, public ::testing::TestWithParam<ArrangementCase> {};

TEST_P(HeaderArrangement, PlacesTheCardsByWidth)
{
    const ArrangementCase &c = GetParam();
    ModernHeader header;
    header.resize(c.width, 300);
    header.show();
    QCoreApplication::processEvents();
    // A second resize to the height the first layout asks for, so the arrangement is read at the
    // header's own height.
    header.resize(c.width, header.sizeHint().height());
    QCoreApplication::processEvents();
    EXPECT_EQ(header.arrangement().arrangement, c.arrangement);
    StorageCard *storage = header.storageCard();
    ModeCard *mode = header.modeCard();
    EXPECT_EQ(storage->isCompact(), c.compact);
    EXPECT_EQ(mode->isCompact(), c.compact);
    // In compact mode, the profile tile is 48 instead of 56 and the mode tile is 42 instead of 48.
    EXPECT_EQ(header.profileTile()->width(), c.compact ? 48 : 56);
    EXPECT_EQ(mode->tile()->width(), c.compact ? 42 : 48);
    switch (c.arrangement) {
    case HeaderLayout::Arrangement::fullRow:
        EXPECT_EQ(mode->width(), ModeCard::fullMaxWidth);
        EXPECT_EQ(storage->y(), mode->y());
        EXPECT_GT(storage->width(), mode->width());
        break;
    case HeaderLayout::Arrangement::compactRow:
        EXPECT_EQ(storage->y(), mode->y());
        // In a compact row, the storage card is about 1.5 times as wide as the mode card.
        EXPECT_NEAR(double(storage->width()) / mode->width(), 1.5, 0.05);
        break;
    case HeaderLayout::Arrangement::stacked:
        // When stacked, the mode card is below the storage card and level with the profile tile.
        EXPECT_GT(mode->y(), storage->geometry().bottom());
        EXPECT_EQ(mode->y(), header.profileTile()->y());
        break;
    }
}

// 1380 is the narrowest full row and 880 the narrowest compact row; one pixel less changes the
// arrangement.
INSTANTIATE_TEST_SUITE_P(Widths, HeaderArrangement,
                         ::testing::Values(ArrangementCase{"full1380", 1380, HeaderLayout::Arrangement::fullRow, false},
                                           ArrangementCase{"compact1379", 1379, HeaderLayout::Arrangement::compactRow, true},
                                           ArrangementCase{"compact880", 880, HeaderLayout::Arrangement::compactRow, true},
                                           ArrangementCase{"stacked879", 879, HeaderLayout::Arrangement::stacked, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
