/*
 * Tests the patient record card: its layout at different sizes, how it shows text, how taps and
 * its menu reach the three callbacks counted in Taps, its hover border, and how its avatar is
 * fetched. Avatars come from an AvatarServer on a local HTTP server. A parameterized suite checks
 * which addresses yield a picture and which are refused without any request. AvatarRetry drives an
 * AvatarLoader with an injected clock to check how soon a failed address is asked for again.
 */
#include "model/response/list_patients_response_datum.h"
#include "support/fake_http_server.h"
#include "widgets/records/avatar_loader.h"
#include "widgets/records/card_menu.h"
#include "widgets/records/desktop_patients_list_card.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The shadow margin lies on both sides of each dimension, so it is added twice; the sizes below
// are written as content size plus margins.
constexpr int margins = 2 * DesktopPatientsListCard::shadowMargin;

struct Taps {
    int tap = 0;
    int edit = 0;
    int remove = 0;
};

// Each callback only counts into taps, which must outlive the card because the lambdas capture it
// by reference. actions decides whether the card has its menu button.
std::unique_ptr<DesktopPatientsListCard> makeCard(const ListPatientsResponseDatum &record, Taps &taps, bool actions)
{
    auto card = std::make_unique<DesktopPatientsListCard>(
        record, [&taps] { ++taps.tap; }, [&taps] { ++taps.edit; }, [&taps] { ++taps.remove; }, actions);
    card->resize(360 + margins, 232 + margins);
    card->show();
    return card;
}

ListPatientsResponseDatum named(const QString &name)
{
    ListPatientsResponseDatum record;
    record.name_of_patient = name;
    return record;
}

TEST(RecordCard, NarrowSizesBelow280Available)
{
    Taps taps;
    auto card = makeCard(named(QStringLiteral("Anna Maria Lopez de la Vega y Castillo")), taps, true);
    // At 279 content pixels the card is narrow, with a 52-pixel avatar. One more pixel switches it
    // to the wide layout, with a 62-pixel avatar and the long name cut down to a single title
    // line.
    card->resize(279 + margins, 232 + margins);
    EXPECT_TRUE(card->isNarrow());
    EXPECT_EQ(card->avatarRect().size(), QSize(52, 52));
    EXPECT_LE(card->titleLines().size(), 2);
    EXPECT_LE(card->subtitleLines().size(), 1);
    card->resize(280 + margins, 232 + margins);
    EXPECT_FALSE(card->isNarrow());
    EXPECT_EQ(card->avatarRect().size(), QSize(62, 62));
    ASSERT_EQ(card->titleLines().size(), 1);
    EXPECT_TRUE(card->titleLines().first().endsWith(QChar(0x2026))) << card->titleLines().first().toStdString();
}

TEST(RecordCard, ShowsMarkupAsText)
{
    Taps taps;
    auto card = makeCard(named(QStringLiteral("<b>x</b>")), taps, true);
    // The name's tags appear literally, as one unchanged title line.
    EXPECT_EQ(card->titleLines(), QStringList{QStringLiteral("<b>x</b>")});
}

TEST(RecordCard, WithoutActionsTheWholeCardTaps)
{
    Taps taps;
    auto card = makeCard(named(QStringLiteral("Anna")), taps, false);
    EXPECT_EQ(card->menuButton(), nullptr);
    EXPECT_EQ(card->findChild<QToolButton *>(), nullptr);
    // A click inside the contents rect counts as a tap, while the one at (2, 2), inside the shadow
    // margin, does not.
    QTest::mouseClick(card.get(), Qt::LeftButton, Qt::NoModifier, card->contentsRect().bottomRight() - QPoint(30, 20));
    EXPECT_EQ(taps.tap, 1);
    // The shadow margin is outside the card.
    QTest::mouseClick(card.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(taps.tap, 1);
}

TEST(RecordCard, MenuRunsEditAndDeleteButNotTap)
{
    Taps taps;
    auto card = makeCard(named(QStringLiteral("Anna")), taps, true);
    ASSERT_NE(card->menuButton(), nullptr);
    EXPECT_EQ(card->menuButton()->size(), QSize(40, 40));
    QTest::mouseClick(card->menuButton(), Qt::LeftButton);
    // The menu may appear only after events run, so the check polls for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->menu()->isVisible(); }, 2000));
    card->menu()->action(CardMenu::edit)->trigger();
    // Triggering an action closes the menu; the later remove trigger still runs even though the
    // menu is hidden.
    EXPECT_FALSE(card->menu()->isVisible());
    card->menu()->action(CardMenu::remove)->trigger();
    EXPECT_EQ(taps.edit, 1);
    EXPECT_EQ(taps.remove, 1);
    EXPECT_EQ(taps.tap, 0);
    EXPECT_EQ(card->menu()->action(CardMenu::edit)->text(), QStringLiteral("Edit"));
    EXPECT_EQ(card->menu()->action(CardMenu::remove)->text(), QStringLiteral("Delete"));
}

TEST(RecordCard, HoverChangesTheBorder)
{
    Taps taps;
    auto card = makeCard(named(QStringLiteral("Anna")), taps, true);
    const QColor rest = card->borderColor();
    // A synthetic enter event is enough to start hovering. The border colour changes gradually, so
    // the check waits until hoverProgress reaches 1.
    QEnterEvent enter(QPointF(50, 50), QPointF(50, 50), QPointF(50, 50));
    QCoreApplication::sendEvent(card.get(), &enter);
    EXPECT_TRUE(card->isHovered());
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->hoverProgress() == 1.0; }, 2000));
    EXPECT_EQ(card->borderColor(), QColor(0xCF, 0xD7, 0xE2));
    EXPECT_EQ(rest, QColor(0xDB, 0xE3, 0xEC));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.get(), &leave);
    EXPECT_FALSE(card->isHovered());
}

// Pictures served on 127.0.0.1; each test uses its own paths because the
// application's loader caches by address.
class AvatarServer : public FakeHttpServer {
public:
    // Stops the server in the derived destructor, before members such as flakyServes are
    // destroyed.
    ~AvatarServer() override { stop(); }

    AvatarServer()
    {
        // A single 300 by 200 red PNG, encoded once and captured by value by each handler that
        // serves it.
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const std::string png = buffer.data().toStdString();
        route("GET", "/ok/.*", [png](const httplib::Request &, httplib::Response &response) {
            response.set_content(png, "image/png");
        });
        route("GET", "/garbage/.*", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("not a picture", "image/png");
        });
        route("GET", "/missing/.*", [](const httplib::Request &, httplib::Response &response) { response.status = 404; });
        // Fails until `flakyServes` is set.
        route("GET", "/flaky/.*", [png, serves = flakyServes](const httplib::Request &, httplib::Response &response) {
            if (*serves)
                response.set_content(png, "image/png");
            else
                response.status = 503;
        });
        start();
    }

    std::shared_ptr<std::atomic<bool>> flakyServes = std::make_shared<std::atomic<bool>>(false);

    // Joins the server's origin with a path, for example the origin followed by "/ok/a.png".
    std::string url(const std::string &path) const { return origin().toStdString() + path; }
};

struct AvatarCase {
    const char *name;
    std::string path; // on the server; empty: `url` as it stands
    std::string url;
    // picture means the card ends up showing an image; fetched means the server saw at least one
    // request.
    bool picture;
    bool fetched;
};

// Names each case in gtest output by its name field alone.
void PrintTo(const AvatarCase &c, std::ostream *out)
{
    *out << c.name;
}

class Avatar : public ::testing::TestWithParam<AvatarCase> {};

TEST_P(Avatar, PictureOrInitials)
{
    const AvatarCase &c = GetParam();
    AvatarServer server;
    ListPatientsResponseDatum record = named(QStringLiteral("Anna Lopez"));
    // Cases with a path get a server address. The others keep their url unchanged, so the refused
    // ones never reach the server.
    record.avatar_url = QString::fromStdString(c.path.empty() ? c.url : server.url(c.path));
    Taps taps;
    auto card = makeCard(record, taps, true);
    const QString url = *record.avatar_url;
    // Waits until the shared loader settles the address as loaded or failed, then processes events
    // so the card can react.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const AvatarLoader::State state = AvatarLoader::shared().state(url);
        return state == AvatarLoader::State::loaded || state == AvatarLoader::State::failed;
    }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(card->showsPicture(), c.picture);
    EXPECT_EQ(server.requestCount() > 0, c.fetched);

    // A second card for the same address asks nobody.
    const size_t requests = server.requestCount();
    auto again = makeCard(record, taps, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(again->showsPicture(), c.picture);
    EXPECT_EQ(server.requestCount(), requests);
}

INSTANTIATE_TEST_SUITE_P(
    RecordCard, Avatar,
    ::testing::Values(AvatarCase{"served", "/ok/a.png", "", true, true},
                      AvatarCase{"not_found", "/missing/a.png", "", false, true},
                      AvatarCase{"not_a_picture", "/garbage/a.png", "", false, true},
                      AvatarCase{"local_file_refused", "", "file:///etc/hostname", false, false},
                      AvatarCase{"resource_refused", "", "qrc:/home/icons/plus.svg", false, false},
                      AvatarCase{"plain_http_elsewhere_refused", "", "http://192.0.2.1/a.png", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed picture is asked for again on a later load, but not within a
// minute of the failure.
TEST(AvatarRetry, AFailedAddressIsTriedAgainAfterAMinute)
{
    AvatarServer server;
    qint64 now = 0;
    // The loader reads time from now, so the test moves the clock by assignment instead of
    // waiting.
    AvatarLoader loader(nullptr, [&now] { return now; });
    const QString url = QString::fromStdString(server.url("/flaky/a.png"));
    const auto settledAs = [&](AvatarLoader::State state) {
        return QTest::qWaitFor([&] { return loader.state(url) == state; }, 5000);
    };

    loader.request(url);
    ASSERT_TRUE(settledAs(AvatarLoader::State::failed));
    EXPECT_EQ(server.requestCount(), 1u);

    // One millisecond before retryAfterMs, the failure still stands: no request is sent and the
    // state stays failed.
    now = AvatarLoader::retryAfterMs - 1;
    loader.request(url);
    QCoreApplication::processEvents();
    EXPECT_EQ(loader.state(url), AvatarLoader::State::failed);
    EXPECT_EQ(server.requestCount(), 1u);

    *server.flakyServes = true;
    // At exactly retryAfterMs a request goes out again. The server now serves the picture, so the
    // address loads after two requests in total.
    now = AvatarLoader::retryAfterMs;
    loader.request(url);
    ASSERT_TRUE(settledAs(AvatarLoader::State::loaded));
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_FALSE(loader.picture(url).isNull());
}

} // namespace
