/*
 * Tests the toast pop-ups that showMsg, showErrorMsg and the notification helpers place on a
 * TestWindow's overlay. Toast timings are static state. Each fixture test saves them, shortens
 * them in SetUp and puts them back in TearDown, so toasts arrive and leave within the tests'
 * polling waits. Parameterised suites check each message kind's text, colours and size. They also
 * check that wrapped text keeps its inset on both sides, measured from the pixels a grab of the
 * toast draws. Other tests follow the slide to the bottom centre, removal by lifetime or tap,
 * stacking, and a window with no overlay.
 */
#include "support/test_window.h"

#include "widgets/show_msg.h"
#include "widgets/toast.h"
#include "widgets/toast_notification.h"

#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <ostream>

namespace {

// Only direct children of the overlay count. The list follows child order, so a later-shown toast
// comes after an earlier one.
QList<Toast *> toastsOf(const OverlayHost *layer)
{
    return layer->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly);
}

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Toast::timings is shared by every test, so it is saved here and restored in TearDown.
        // The values set next are a 40 ms slide and a 400 ms lifetime.
        m_before = Toast::timings();
        Toast::setTimings({40, 400});
    }
    void TearDown() override { Toast::setTimings(m_before); }

    // Gives null for zero toasts and for several, so a single null check also proves exactly one
    // toast was shown.
    Toast *onlyToast() const
    {
        const QList<Toast *> toasts = toastsOf(w.overlay);
        return toasts.size() == 1 ? toasts.first() : nullptr;
    }

    TestWindow w;

private:
    Toast::Timings m_before;
};

// Notes where a widget stood as it was hidden.
class PlaceWhenHidden : public QObject {
public:
    // Records the watched widget's geometry on each Hide event. Returning false lets the event
    // still reach the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            place = static_cast<QWidget *>(watched)->geometry();
        return false;
    }

    QRect place;
};

// One message kind: the message given to show, and the title, message line, fill and corner radius
// the toast is expected to hold.
struct MsgCase {
    const char *name;
    std::function<void(const QString &, const QWidget *)> show;
    QString message;
    QString title;
    // The expected message text, including the leading spaces the toast adds.
    QString line;
    QColor fill;
    qreal radius;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const MsgCase &c, std::ostream *os)
{
    *os << c.name;
}


class ToastTextTest : public ToastTest, public ::testing::WithParamInterface<MsgCase> {};

// Besides the per-kind fields, every kind shares one text colour, has no icon and is 300 by 60 for
// a one-line message.
TEST_P(ToastTextTest, ShowsItsTitleAndMessageInItsColours)
{
    const MsgCase &c = GetParam();
    c.show(c.message, w.navigator);
    Toast *toast = onlyToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->content().title, c.title);
    EXPECT_EQ(toast->content().message, c.line);
    EXPECT_EQ(toast->content().fill, c.fill);
    EXPECT_EQ(toast->content().radius, c.radius);
    EXPECT_EQ(toast->content().textColor, QColor(0x04, 0x12, 0x27));
    EXPECT_TRUE(toast->content().icon.isNull());
    EXPECT_EQ(toast->size(), QSize(300, 60));
}

// Returns the colour at 0.9 alpha, the translucency the expected fills carry.
QColor at90(QColor c)
{
    c.setAlphaF(0.9f);
    return c;
}

// The expected title and message carry leading spaces: three before each title, four before a
// success message and three before an error message. An empty success message still yields the
// four-space indent.
INSTANTIATE_TEST_SUITE_P(
    , ToastTextTest,
    ::testing::Values(
        MsgCase{"Success", showMsg, "Patient added Successfully", "   Successful", "    Patient added Successfully",
                at90(QColor(0x4B, 0xB5, 0x43)), 36},
        MsgCase{"SuccessEmpty", showMsg, "", "   Successful", "    ", at90(QColor(0x4B, 0xB5, 0x43)), 36},
        MsgCase{"Error", showErrorMsg, "Error saving data: disk full", "   Error", "   Error saving data: disk full",
                at90(QColor(0xFF, 0x94, 0x94)), 20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToastTest, SlidesUpToTheBottomCentreAndGoesAfterItsLifetime)
{
    showMsg(QStringLiteral("Saved"), w.navigator);
    const QPointer<Toast> toast = onlyToast();
    ASSERT_TRUE(toast);
    // The numbers assume a 1000 by 700 window and a 300 by 60 toast, 16 px above the bottom edge:
    // x = (1000 - 300) / 2 = 350, y = 700 - 16 - 60 = 624.
    const QRect resting((1000 - 300) / 2, 700 - 16 - 60, 300, 60);
    EXPECT_EQ(toast->restingGeometry(), resting);
    EXPECT_GT(toast->y(), resting.y()) << "it starts below its place";
    // Its slide has ended long before its lifetime does.
    PlaceWhenHidden watcher;
    toast->installEventFilter(&watcher);
    QTRY_VERIFY(!toast);
    EXPECT_EQ(watcher.place, resting);
}

TEST_F(ToastTest, ATapRemovesItAtOnce)
{
    // A 60 s lifetime means only the tap can remove the toast within the poll's wait.
    Toast::setTimings({40, 60000});
    showErrorMsg(QStringLiteral("Failed"), w.navigator);
    const QPointer<Toast> toast = onlyToast();
    ASSERT_TRUE(toast);
    // Waits for the slide to finish so the click lands on the toast's final place.
    QTRY_COMPARE(toast->geometry(), toast->restingGeometry());
    w.click(toast->geometry().center());
    QTRY_VERIFY(!toast);
}

TEST_F(ToastTest, ToastsInQuickSuccessionLieOnTopOfOneAnother)
{
    showMsg(QStringLiteral("one"), w.navigator);
    showErrorMsg(QStringLiteral("two"), w.navigator);
    const QList<Toast *> toasts = toastsOf(w.overlay);
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(0)->restingGeometry(), toasts.at(1)->restingGeometry());
    // The newest child is drawn last, so the second toast covers the first in the same spot.
    EXPECT_EQ(w.overlay->children().last(), toasts.at(1)) << "the newer one is on top";
}

TEST_F(ToastTest, TheDefaultsAreASlideOfOneAndAHalfSecondsAndAStayOfThree)
{
    // An empty Timings leaves the defaults in force, which is what is read back.
    Toast::setTimings({});
    EXPECT_EQ(Toast::timings().slideInMs, 1500);
    EXPECT_EQ(Toast::timings().lifetimeMs, 3000);
}

TEST_F(ToastTest, NotificationToastsCarryAnIconATitleAndADescription)
{
    showSuccessToast(QStringLiteral("Spreadsheet Created"), QStringLiteral("Spreadsheet created successfully"),
                     w.navigator);
    showErrorToast(QStringLiteral("Duplicate Failed"), QStringLiteral("Error duplicating spreadsheet: no folder"),
                   w.navigator);
    const QList<Toast *> toasts = toastsOf(w.overlay);
    ASSERT_EQ(toasts.size(), 2);
    const ToastContent &success = toasts.at(0)->content();
    const ToastContent &failure = toasts.at(1)->content();
    EXPECT_EQ(success.title, "Spreadsheet Created");
    EXPECT_EQ(success.message, "Spreadsheet created successfully");
    EXPECT_EQ(failure.title, "Duplicate Failed");
    EXPECT_EQ(failure.message, "Error duplicating spreadsheet: no folder");
    // The icon must render as a 24 px pixmap; a null icon would yield a null pixmap.
    EXPECT_FALSE(success.icon.pixmap(24).isNull());
    EXPECT_FALSE(failure.icon.pixmap(24).isNull());
    // A success fill leans green and a failure fill leans red; only the channel ordering is
    // checked, not exact colours.
    EXPECT_GT(success.fill.green(), success.fill.red());
    EXPECT_GT(failure.fill.red(), failure.fill.green());
    const QRect resting = toasts.at(0)->restingGeometry();
    // QRect::bottom is top + height - 1, hence the + 1. The toast is centred on x = 500 and ends
    // 16 px above the 700 px bottom.
    EXPECT_EQ(resting.left() + resting.width() / 2, 500);
    EXPECT_EQ(resting.bottom() + 1, 700 - 16);
    // Both toasts leave once their 400 ms lifetime has passed.
    QTRY_VERIFY(toastsOf(w.overlay).isEmpty());
}

// Where a toast's text stands: the span of its ink from the left-most to
// the right-most pixel, outside the icon.
struct InkSpan {
    // These defaults stay in place when no pixel counts as ink.
    int left = INT_MAX;
    int right = -1;
};

InkSpan inkOf(Toast *toast)
{
    // ARGB32 makes pixel() return plain QRgb values that the colour tests below can compare.
    const QImage drawn = toast->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor fill = toast->content().fill;
    const QColor text = toast->content().textColor;
    // Nearer the text's colour than the fill's: a stroke of a letter.
    const auto isInk = [&](QRgb pixel) {
        const QColor c = QColor::fromRgb(pixel);
        const auto distance = [&c](const QColor &to) {
            return std::abs(c.red() - to.red()) + std::abs(c.green() - to.green()) + std::abs(c.blue() - to.blue());
        };
        // Fully transparent pixels lie outside the rounded box and never count. A pixel is ink
        // when its summed RGB distance to the text colour is below its distance to the fill.
        return qAlpha(pixel) > 0 && distance(text) < distance(fill);
    };
    // With an icon, columns 0 to 39 are skipped: 16 px before the icon plus its 24 px width.
    const int textStart = toast->content().icon.isNull() ? 0 : 16 + 24;
    InkSpan span;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = textStart; x < drawn.width(); ++x) {
            if (isInk(drawn.pixel(x, y))) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span;
}

// A message kind whose text is long enough to wrap, and a rule for the insets the wrapped lines
// must respect.
struct WrapCase {
    const char *name;
    std::function<void(const QString &, const QWidget *)> show;
    QString message;
    // The room kept free inside the box on the left and on the right.
    std::function<std::pair<qreal, qreal>(Toast *)> insets;
};

void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.name;
}

class ToastWrapTest : public ToastTest, public ::testing::WithParamInterface<WrapCase> {};

// A message of several lines keeps one inset on every line, on both sides:
// the first line's indent is not the only one, and a name too long for a
// line breaks inside the box instead of running over its edge.
TEST_P(ToastWrapTest, EveryLineKeepsTheInsetOnBothSides)
{
    // Waits for the slide to end, so the grab shows the toast at its final size.
    GetParam().show(GetParam().message, w.navigator);
    Toast *toast = onlyToast();
    ASSERT_NE(toast, nullptr);
    QTRY_COMPARE(toast->geometry(), toast->restingGeometry());
    EXPECT_GT(toast->height(), 60) << "the message takes more than one line";
    const auto [left, right] = GetParam().insets(toast);
    const InkSpan ink = inkOf(toast);
    // A letter's side bearing may reach a pixel into the inset.
    EXPECT_GE(ink.left, std::floor(left) - 1);
    // Ink may reach up to the column at width minus the right inset. For the icon case that is 16
    // px from the right edge.
    EXPECT_LE(ink.right, toast->width() - std::floor(right));
}

// The indent of the message line (its leading spaces) in the toast's font.
std::pair<qreal, qreal> leadingSpaces(Toast *toast)
{
    QFont font = toast->font();
    font.setPixelSize(14);
    const QString message = toast->content().message;
    const qsizetype spaces = message.size() - QString(message).remove(QRegularExpression(QStringLiteral("^ +"))).size();
    const qreal indent = QFontMetricsF(font).horizontalAdvance(message.left(spaces));
    return {indent, indent};
}

// Spaces allow breaks between words here. The second string holds a file name with no spaces that
// is wider than a line, so it must break inside the word.
const QString toastLongFailure = QStringLiteral(
    "Download failed: Exception: \"blood count 2025.pdf\" in \"Labs\": no space left on the disk, and "
    "\"x-ray chest.png\" in \"Scans\": no space left on the disk");
const QString toastUnbrokenName =
    QStringLiteral("Rename failed: Exception: \"Blood_test_results_March_2025_final_scanned_copy.pdf\" already "
                   "exists in \"Scans\"");

// The notification case expects 16 + 24 + 12 = 52 px on the left, clearing the same icon column as
// inkOf plus 12 px more, and 16 px on the right.
INSTANTIATE_TEST_SUITE_P(
    , ToastWrapTest,
    ::testing::Values(
        WrapCase{"Success", showMsg, toastLongFailure, leadingSpaces},
        WrapCase{"Error", showErrorMsg, toastLongFailure, leadingSpaces},
        WrapCase{"ErrorWithANameLongerThanALine", showErrorMsg, toastUnbrokenName, leadingSpaces},
        WrapCase{"NotificationWithIcon",
                 [](const QString &message, const QWidget *context) {
                     // Adapts the three-argument showErrorToast to the two-argument show signature
                     // by fixing the title.
                     showErrorToast(QStringLiteral("Duplicate Failed"), message, context);
                 },
                 toastUnbrokenName + QStringLiteral(" ") + toastLongFailure,
                 [](Toast *) { return std::pair<qreal, qreal>(16 + 24 + 12, 16); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ToastWithoutLayer, AWindowWithoutTopLayerShowsNothing)
{
    // A bare QWidget window has no overlay, so showMsg has nowhere to place a toast and must
    // create none anywhere under the window.
    QWidget window;
    auto *child = new QWidget(&window);
    showMsg(QStringLiteral("lost"), child);
    EXPECT_TRUE(window.findChildren<Toast *>().isEmpty());
}

} // namespace
