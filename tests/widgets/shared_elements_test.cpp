/*
 * Checks small shared widgets, one per test. The header and button tests push their widget as a
 * page onto a TestWindow navigator and tap it through w.click, which takes window coordinates. The
 * text and loading tests build widgets directly, with no window. Each tap test counts runs of its
 * callback in a local int captured by reference, so the count can be read right after every click.
 * processEvents after each push lets layout set the final geometry before any point is mapped.
 */
#include "support/test_window.h"

#include "framework/page_route.h"
#include "utils/colors.h"
#include "widgets/custom_button.h"
#include "widgets/loading_widget.h"
#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"
#include "widgets/upload_button.h"

#include <QHBoxLayout>
#include <QIcon>
#include <gtest/gtest.h>

namespace {

TEST(TableHeaderTest, EveryTapOnTheTitleRunsTheCallbackOnce)
{
    TestWindow w;
    int taps = 0;
    auto *header = new TableHeader(QStringLiteral("Name"), [&taps] { ++taps; });
    (void)w.navigator->push(new PageRoute(header));
    QCoreApplication::processEvents();
    // The title's centre is mapped into the window, because w.click expects window coordinates,
    // not label coordinates.
    const QPoint title = header->titleText()->mapTo(&w.window, header->titleText()->rect().center());
    for (int i = 1; i <= 3; ++i) {
        w.click(title);
        EXPECT_EQ(taps, i);
    }
    // A point 5 px in from the header's right edge and halfway down lies on the header row but off
    // the title, so the count must stay at 3.
    w.click(header->mapTo(&w.window, QPoint(header->width() - 5, header->height() / 2)));
    EXPECT_EQ(taps, 3) << "the row beside the title is not the title";
    // value_or(0) makes an unset size fail against 20 instead of reading an empty optional.
    EXPECT_EQ(header->titleText()->style().size.value_or(0), 20);
}

TEST(ButtonsTest, TakeTheirSizeAndRunTheirCallbackOnATap)
{
    TestWindow w;
    int custom = 0;
    int upload = 0;
    auto *screen = new QWidget;
    auto *row = new QHBoxLayout(screen);
    auto *button = new CustomButton(QStringLiteral("Save"), 44, 160, 8, [&custom] { ++custom; }, AppColors::black,
                                    Qt::white, 16, 600);
    auto *uploadButton = new UploadButton(QStringLiteral("Upload"), QIcon(QStringLiteral(":/widgets/icons/add_circle.svg")),
                                          [&upload] { ++upload; });
    row->addWidget(button);
    row->addWidget(uploadButton);
    (void)w.navigator->push(new PageRoute(screen));
    QCoreApplication::processEvents();

    EXPECT_EQ(button->size(), QSize(160, 44));
    EXPECT_EQ(button->titleText()->text(), "Save");
    // The upload button's constructor is given neither a size nor a fill, yet it must come out 190
    // by 48 with the richBlack2 fill.
    EXPECT_EQ(uploadButton->size(), QSize(190, 48));
    EXPECT_EQ(uploadButton->fill(), AppColors::richBlack2);

    // A tap on the title lands on the button, which owns its face.
    w.click(button->titleText()->mapTo(&w.window, button->titleText()->rect().center()));
    w.click(uploadButton->titleText()->mapTo(&w.window, uploadButton->titleText()->rect().center()));
    // Each counter is exactly 1, so each tap reached its own button and ran only that button's
    // callback.
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(upload, 1);
}

TEST(TextMontserratTest, TakesTheDefaultsForWhatTheCallerLeavesOut)
{
    TextMontserrat text(QStringLiteral("Hello"));
    EXPECT_EQ(text.font().family(), "Montserrat");
    EXPECT_EQ(text.font().pixelSize(), 14);
    EXPECT_EQ(text.font().weight(), QFont::Normal);
    EXPECT_EQ(text.color(), text.palette().color(QPalette::WindowText));
}

TEST(TextMontserratTest, ALineLimitCutsTheTextWithAnEllipsis)
{
    TextMontserrat::Style style;
    style.lineLimit = 2;
    style.overflow = TextMontserrat::Overflow::Ellipsis;
    TextMontserrat text(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), style);
    // Resizing to the height it asks for at 90 px gives the text a real layout, so isTruncated can
    // report the cut.
    text.resize(90, text.heightForWidth(90));
    EXPECT_EQ(text.lineCountForWidth(90), 2);
    EXPECT_TRUE(text.isTruncated());
    // A narrower width would wrap into more lines, but the two-line limit keeps the height the
    // same as at 90 px.
    EXPECT_EQ(text.heightForWidth(90), text.heightForWidth(40)) << "no taller than two lines";

    // The same words with the default style have no line limit, which shows it was the limit that
    // held the text to two lines.
    TextMontserrat unlimited(text.text());
    EXPECT_GT(unlimited.lineCountForWidth(90), 2);
}

TEST(TextMontserratTest, LinesBreakBetweenWordsUnlessTheTextMayBreakAnywhere)
{
    TextMontserrat::Style style;
    style.size = 28;
    style.weight = 700;
    TextMontserrat name(QStringLiteral("Vandro"), style);
    EXPECT_EQ(name.lineCountForWidth(40), 1) << "a word is never broken";
    // At 28 px bold, the two words of "Secure access" split onto two lines at 120 px.
    EXPECT_EQ(TextMontserrat(QStringLiteral("Secure access"), style).lineCountForWidth(120), 2);

    // A word wider than its line is cut with an ellipsis where the text asks for one.
    style.overflow = TextOverflow::Ellipsis;
    TextMontserrat elided(QStringLiteral("Vandro"), style);
    elided.resize(40, elided.heightForWidth(40));
    EXPECT_EQ(elided.lineCountForWidth(40), 1);
    EXPECT_TRUE(elided.isTruncated());

    TextMontserrat::Style anywhere;
    anywhere.wrap = TextWrap::Anywhere;
    TextMontserrat address(QStringLiteral("averyveryverylongaddress@exampleclinic.com"), anywhere);
    EXPECT_GT(address.lineCountForWidth(80), 2) << "shown whole, over several lines";
}

TEST(TextMontserratTest, ALineHeightIsAMultipleOfTheSize)
{
    TextMontserrat::Style style;
    style.size = 14;
    style.lineHeight = 2;
    TextMontserrat text(QStringLiteral("a"), style);
    // A 14 px size times a lineHeight of 2 gives 28 px for the single line.
    EXPECT_EQ(text.heightForWidth(200), 28);
}

TEST(LoadingWidgetTest, RunsInAHundredPixelBox)
{
    LoadingWidget loading;
    EXPECT_EQ(loading.sizeHint(), QSize(100, 100));
    EXPECT_TRUE(loading.isRunning());
}

} // namespace
