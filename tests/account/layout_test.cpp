/*
 * Tests how the account screens follow the window size. It checks the grid's line positions, which
 * sizes switch the sign-in screen between wide halves and a compact single column, and which make
 * the form or branding panel dense. It also checks that typed text survives a switch, the panel
 * geometry on each screen, and sampled pixels of the painted panel. Each fixture test starts from
 * the fixture's 1280x820 window; the parameterised cases resize it before showing the screen.
 */
#include "account_fixture.h"

#include "view/init_screen/branding_panel.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/centered_column.h"
#include "view/init_screen/desktop_forgot_password.h"
#include "view/init_screen/desktop_sign_up.h"
#include "view/init_screen/grid_painter.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/tagline_pill.h"
#include "widgets/text_montserrat.h"

#include <QScrollBar>

namespace {

TEST(GridPainterTest, DrawsALineEveryFortyPixelsWhileInsideTheExtent)
{
    // Lines fall at multiples of 40 strictly below the extent: 95 gives 0, 40, 80; 80 excludes 80
    // itself; 0 gives no line.
    EXPECT_EQ(GridPainter::linePositions(95), QList<int>({0, 40, 80}));
    EXPECT_EQ(GridPainter::linePositions(80), QList<int>({0, 40}));
    EXPECT_EQ(GridPainter::linePositions(81), QList<int>({0, 40, 80}));
    EXPECT_EQ(GridPainter::linePositions(1), QList<int>({0}));
    EXPECT_EQ(GridPainter::linePositions(0), QList<int>());
}

// wide is the two-halves layout; formDense and panelDense are the expected dense flags. panelDense
// is only read for wide cases.
struct LayoutCase {
    const char *name;
    QSize window;
    bool wide;
    bool formDense;
    bool panelDense;
};

void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInLayout : public AccountFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SignInLayout, FollowsTheWindowSize)
{
    const LayoutCase &c = GetParam();
    // Resized before the screen is shown, so the first layout already uses this size.
    window.window.resize(c.window);
    DesktopLogin *login = show(new DesktopLogin);
    LoginForm *form = login->form();
    QCoreApplication::processEvents();

    EXPECT_EQ(login->isWide(), c.wide);
    EXPECT_EQ(form->isCompact(), !c.wide);
    EXPECT_EQ(form->infoCard()->isHidden(), c.wide);
    // In the wide layout the form takes half the window, for example 640 of 1280; compact takes
    // the whole width.
    EXPECT_EQ(form->width(), c.wide ? c.window.width() / 2 : c.window.width());
    EXPECT_EQ(form->isDense(), c.formDense);
    EXPECT_EQ(form->headline()->style().size, c.formDense ? 26 : 32);
    EXPECT_EQ(form->signInButton()->height(), c.formDense ? 52 : 56);
    EXPECT_EQ(form->area()->horizontalMargin(), c.formDense ? 28 : 80);
    // A dense form has a wider column limit (460 against 400) but much smaller margins (28 against
    // 80).
    EXPECT_EQ(form->area()->maxColumnWidth(), c.formDense ? 460 : 400);
    if (c.wide) {
        BrandingPanel *panel = login->brandingPanel();
        EXPECT_EQ(panel->isDense(), c.panelDense);
        EXPECT_EQ(panel->productName()->style().size, c.panelDense ? 42 : 56);
        EXPECT_EQ(panel->headline()->style().size, c.panelDense ? 26 : 32);
        EXPECT_EQ(panel->tagline()->textSize(), c.panelDense ? 12 : 13);
    }
}

// Neighbouring cases pin the switch points: width 980 is wide and 979 compact. Wide is dense at
// 1100x700 and 980x800 but not at 1100x800 or 1040x760. Compact is dense at 800x759 and 519x820
// but not at 979x800.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SignInLayout,
    ::testing::Values(LayoutCase{"Wide", QSize(1280, 820), true, false, false},
                      LayoutCase{"NarrowestMainWindow", QSize(1100, 800), true, false, false},
                      LayoutCase{"LowWindow", QSize(1100, 700), true, true, true},
                      LayoutCase{"HalvesJustWideEnough", QSize(1040, 760), true, false, false},
                      LayoutCase{"WideFrom980", QSize(980, 800), true, true, true},
                      LayoutCase{"CompactBelow980", QSize(979, 800), false, false, false},
                      LayoutCase{"CompactAndLow", QSize(800, 759), false, true, false},
                      LayoutCase{"CompactAndNarrow", QSize(519, 820), false, true, false}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

using LayoutTest = AccountFixture;

TEST_F(LayoutTest, TheFormKeepsWhatWasTypedAcrossALayoutSwitch)
{
    DesktopLogin *login = show(new DesktopLogin);
    type(login->form()->emailField(), QStringLiteral("doc@example.com"));
    // 900 is below 980, so the screen switches to compact while the field keeps its text.
    window.window.resize(900, 820);
    QCoreApplication::processEvents();
    EXPECT_FALSE(login->isWide());
    EXPECT_EQ(login->form()->emailField()->text(), QStringLiteral("doc@example.com"));
}

TEST_F(LayoutTest, TheSignInPanelIsAsTallAsItsContentWhileTheOthersFillTheirHalf)
{
    DesktopLogin *login = show(new DesktopLogin);
    const QRect panel = login->brandingPanel()->panelRect();
    // The sign-in panel is shorter than the window and centred vertically: its top is half the
    // spare height. Its width is half of 1280.
    EXPECT_LT(panel.height(), 820);
    EXPECT_EQ(panel.top(), (820 - panel.height()) / 2);
    EXPECT_EQ(panel.width(), 640);

    // Lower than its content, the panel takes the whole height and scrolls.
    window.window.resize(1280, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(login->brandingPanel()->panelRect(), login->brandingPanel()->rect());
    EXPECT_GT(login->brandingPanel()->content()->verticalScrollBar()->maximum(), 0);

    window.window.resize(1280, 820);
    DesktopSignUp *signUp = show(new DesktopSignUp);
    // Unlike the sign-in panel, the sign-up and reset panels fill their 640x820 half whatever
    // their content.
    EXPECT_EQ(signUp->brandingPanel()->panelRect(), QRect(0, 0, 640, 820));
    DesktopForgotPassword *reset = show(new DesktopForgotPassword);
    EXPECT_EQ(reset->brandingPanel()->panelRect(), QRect(0, 0, 640, 820));
    EXPECT_EQ(reset->brandingPanel()->content()->horizontalMargin(), 60);
}

TEST_F(LayoutTest, ThePanelPaintsItsGradientAndGrid)
{
    DesktopLogin *login = show(new DesktopLogin);
    BrandingPanel *panel = login->brandingPanel();
    const QRect area = panel->panelRect();
    // The grabbed image may have a device pixel ratio above 1, so pixel() scales logical
    // coordinates by it.
    const QImage image = panel->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };

    // Off the grid near the top-left corner: the gradient's first colour.
    const QColor corner = pixel(area.left() + 20, area.top() + 20);
    EXPECT_NEAR(corner.red(), 0x04, 3);
    EXPECT_NEAR(corner.green(), 0x12, 3);
    EXPECT_NEAR(corner.blue(), 0x27, 4);
    // A grid line is a little lighter than its neighbours.
    EXPECT_GT(pixel(area.left() + 40, area.top() + 20).red(), corner.red());
    EXPECT_GT(pixel(area.left() + 20, area.top() + 40).red(), corner.red());
    // Above the panel the page shows.
    EXPECT_EQ(pixel(area.left() + 20, area.top() - 5), panel->palette().color(QPalette::Window));
}

} // namespace
