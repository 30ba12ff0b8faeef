/*
 * Tests the searchable drop-down and its list layer, and the patient dialog's sex choice, which
 * opens the same kind of list. DropDownTest places one CustomDropDownWithSearch on a page with
 * margins and feeds it the fixture's `library` through a callback. It records each choice and
 * create request, along with whether the list was still open when the callback ran. Lists open by
 * a real click on the box. The list is a DropDownListLayer on the window's overlay that is deleted
 * after it closes, so tests that outlive it hold it through QPointer.
 */
#include "support/qstring_printer.h"
#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/drop_down_list_layer.h"
#include "widgets/records/desktop_add_patients.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a Disease with only an id and a title set.
Disease disease(qint64 id, const QString &title)
{
    Disease d;
    d.id = id;
    d.title = title;
    return d;
}

class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three titles. A search for "DIA" keeps Diabetes and Cardiac disease by case-insensitive
        // containment and drops Asthma.
        library = {disease(1, "Diabetes"), disease(2, "Asthma"), disease(3, "Cardiac disease")};
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        // The margins keep the box off the window's left edge, so taps such as (5, 690) fall
        // outside both the box and its list.
        layout->setContentsMargins(100, 80, 100, 0);
        // Arguments: the list source read at each opening, no initial selection, the choice
        // callback, and the create callback.
        dropDown = new CustomDropDownWithSearch(
            [this] { return library; }, std::nullopt,
            [this](const Disease &d) {
                chosen.append(d);
                // Records the open state at the moment of the choice; a later test expects it
                // still open.
                openWhenChosen = dropDown->isOpen();
            },
            [this] {
                ++createRequests;
                // Records whether the list had already closed when creating was requested.
                openWhenCreating = dropDown->isOpen();
            });
        layout->addWidget(dropDown);
        layout->addStretch();
        (void)w.navigator->push(new PageRoute(screen));
        QCoreApplication::processEvents();
    }

    DropDownListLayer *openList()
    {
        // Opens by clicking the box centre in window coordinates. The returned layer can be null
        // if the click did not open the list, which is why tests check it.
        w.click(dropDown->mapTo(&w.window, dropDown->rect().center()));
        return dropDown->listLayer();
    }

    void clickButton(QAbstractButton *button) { w.click(button->mapTo(&w.window, button->rect().center())); }

    TestWindow w;
    QList<Disease> library;
    CustomDropDownWithSearch *dropDown = nullptr;
    QList<Disease> chosen;
    int createRequests = 0;
    bool openWhenChosen = false;
    // Starts true, so a false value proves the create callback ran and saw the list closed.
    bool openWhenCreating = true;
};

TEST_F(DropDownTest, TheClosedBoxPromptsUntilTheCallerSelects)
{
    EXPECT_EQ(dropDown->label(), "Select Disease");
    EXPECT_TRUE(dropDown->isShowingPrompt());
    EXPECT_EQ(dropDown->height(), 58) << "a 56 px box with room to grow by 2 %";
    // Only the caller's setSelected replaces the prompt; picking a row leaves the label alone.
    dropDown->setSelected(disease(2, "Asthma"));
    EXPECT_EQ(dropDown->label(), "Asthma");
    EXPECT_FALSE(dropDown->isShowingPrompt());
}

TEST_F(DropDownTest, TheListOpensBelowTheBoxInTheTopLayerAsWideAsTheBox)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentWidget(), w.overlay);
    EXPECT_EQ(layer->geometry(), w.overlay->rect()) << "the layer covers the window";
    const QRect box = dropDown->geometry();
    const QRect panel = layer->panel()->geometry();
    const QPoint boxInWindow = dropDown->mapTo(&w.window, QPoint(0, 0));
    // For a box 400 wide and 58 high at (100, 80), the panel is expected at x 104 and y 80 + 57.42
    // + 4, about 141, with a width near 392.
    EXPECT_NEAR(panel.left(), boxInWindow.x() + box.width() * 0.01, 1.0);
    EXPECT_NEAR(panel.top(), boxInWindow.y() + box.height() * 0.99 + 4, 1.0);
    // Dividing by 1.02 removes the 2 % room the box's geometry keeps for growing.
    EXPECT_NEAR(panel.width(), box.width() / 1.02, 1.0);
    EXPECT_EQ(panel.height(), 240);
    EXPECT_EQ(layer->shownTitles(), QStringList({"Diabetes", "Asthma", "Cardiac disease"}));
    // Opening leaves focus off the search field.
    EXPECT_FALSE(layer->searchField()->hasFocus());
    EXPECT_EQ(layer->searchField()->placeholderText(), "Search here...");

    // The scale animates, so QTRY_COMPARE polls until it reaches 1.02.
    QTRY_COMPARE(dropDown->scale(), 1.02);
    EXPECT_EQ(dropDown->currentBorderWidth(), 2.0);
    EXPECT_EQ(dropDown->currentBorderColor(), QColor(0x04, 0x12, 0x27));
}

TEST_F(DropDownTest, TheSearchKeepsTitlesContainingItInAnyCaseAndTheCreateRowLast)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    QTest::keyClicks(layer->searchField(), QStringLiteral("DIA"));
    EXPECT_EQ(layer->shownTitles(), QStringList({"Diabetes", "Cardiac disease"}));
    EXPECT_FALSE(layer->createRow()->isHidden());
    // Last in the panel, under the scrolled rows.
    ASSERT_EQ(layer->createRow()->parentWidget(), layer->panel());
    // The create row must be the last item of the panel's own layout, not one of the filtered
    // rows.
    const auto *column = layer->panel()->layout();
    EXPECT_EQ(column->indexOf(layer->createRow()), column->count() - 1);
}

TEST_F(DropDownTest, TheSearchTextSurvivesClosingAndReopening)
{
    QTest::keyClicks(openList()->searchField(), QStringLiteral("asth"));
    // A tap well away from the box and its panel closes the list; the typed search stays with the
    // drop-down for the next opening.
    w.click(QPoint(990, 690));
    ASSERT_FALSE(dropDown->isOpen());
    DropDownListLayer *again = openList();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->searchField()->text(), "asth");
    EXPECT_EQ(again->shownTitles(), QStringList({"Asthma"}));
}

TEST_F(DropDownTest, PickingARowReportsItOnceAndClosesWhileTheLabelWaitsForTheCaller)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    // Lets the test see the layer's later deletion without touching a dangling pointer.
    const QPointer<DropDownListLayer> guard(layer);
    // Row 2 of the unfiltered list is Cardiac disease, whose id is 3.
    clickButton(layer->rows().at(2));

    ASSERT_EQ(chosen.size(), 1);
    // id is optional, so value_or(0) makes a missing id fail the comparison instead of throwing.
    EXPECT_EQ(chosen.first().id.value_or(0), 3);
    EXPECT_TRUE(openWhenChosen) << "the choice is reported before the list closes";
    EXPECT_FALSE(dropDown->isOpen());
    // The label stays on the prompt until the caller selects.
    EXPECT_EQ(dropDown->label(), "Select Disease");
    // The layer is deleted later, not at once, so its disappearance is polled.
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(dropDown->scale(), 1.0);
    EXPECT_EQ(createRequests, 0);
}

TEST_F(DropDownTest, CreateNewClosesTheListFirstAndThenAsks)
{
    clickButton(openList()->createRow());
    EXPECT_EQ(createRequests, 1);
    EXPECT_FALSE(openWhenCreating);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(DropDownTest, ATapOutsideTheListClosesItWithoutAChoice)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    w.click(QPoint(5, 690));
    EXPECT_FALSE(dropDown->isOpen());
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(createRequests, 0);

    openList();
    // A second click on the box while the list is open closes it instead of reopening it.
    w.click(dropDown->mapTo(&w.window, dropDown->rect().center()));
    EXPECT_FALSE(dropDown->isOpen()) << "a tap on the box closes it too";
}

TEST_F(DropDownTest, EveryOpeningReadsTheCallersListAfresh)
{
    library.clear();
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    // An empty list still shows the search field and the create row.
    EXPECT_TRUE(layer->rows().isEmpty());
    EXPECT_NE(layer->searchField(), nullptr);
    EXPECT_NE(layer->createRow(), nullptr);
    // Closing first makes the next openList a fresh opening that calls the source again.
    dropDown->closeList();

    library.append(disease(9, "Migraine"));
    EXPECT_EQ(openList()->shownTitles(), QStringList({"Migraine"}));
}

TEST_F(DropDownTest, TheOpenListKeepsThePlaceMeasuredAtOpening)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    const QRect panel = layer->panel()->geometry();
    w.window.resize(1200, 800);
    // The layer keeps covering the resized overlay while the panel keeps its geometry from the
    // opening.
    QTRY_COMPARE(layer->geometry(), QRect(0, 0, 1200, 800));
    EXPECT_EQ(layer->panel()->geometry(), panel);
}

TEST_F(DropDownTest, AnOpenListGoesWithItsElement)
{
    const QPointer<DropDownListLayer> layer = openList();
    ASSERT_TRUE(layer);
    // Deleting the box while its list is open hides the layer at once and deletes it later; a
    // later click must not reach the choice callback.
    delete dropDown;
    dropDown = nullptr;
    EXPECT_TRUE(!layer || layer->isHidden());
    QTRY_VERIFY(!layer);
    w.click(QPoint(500, 300));
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(DropDownMatch, ContainmentIgnoresCase)
{
    EXPECT_TRUE(DropDownListLayer::matches("Cardiac disease", "DIA"));
    // An empty search matches any title, while an empty title matches no non-empty search.
    EXPECT_TRUE(DropDownListLayer::matches("Asthma", ""));
    EXPECT_FALSE(DropDownListLayer::matches("Asthma", "dia"));
    EXPECT_FALSE(DropDownListLayer::matches("", "a"));
}

// The hint is drawn in #9E9E9E itself: a style sheet's text colour would
// draw it at half of #041227 instead.
TEST_F(DropDownTest, TheSearchHintIsDrawnInItsOwnGrey)
{
    DropDownListLayer *layer = openList();
    ASSERT_NE(layer, nullptr);
    QLineEdit *search = layer->searchField();
    ASSERT_TRUE(search->text().isEmpty());
    const QImage shot = search->grab().toImage();
    // The darkest pixel of the hint, left of the search symbol.
    int darkest = 255;
    // Only grey pixels count, and the rightmost 40 px holding the search symbol are skipped.
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width() - 40; ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel.red() == pixel.green() && pixel.green() == pixel.blue())
                darkest = std::min(darkest, pixel.red());
        }
    }
    // The ±6 band allows for antialiasing: with 0x9E = 158 the darkest grey must lie in 152..164.
    // With no grey found, darkest stays 255 and the second check fails.
    EXPECT_GE(darkest, 0x9E - 6);
    EXPECT_LE(darkest, 0x9E + 6) << "the hint is drawn";
}

// The patient dialog's sex choice opens the same list as its disease picker,
// in the window and opaque, never a window of the platform's own (a plain
// list, or a black box where no compositor runs).
TEST(SexChoiceTest, OpensTheKitsOpaqueListUnderTheBox)
{
    TestWindow w(QSize(1280, 820));
    (void)w.navigator->push(new PageRoute(new QWidget));
    auto *dialog = new DesktopAddPatients;
    // Fixed at the dialog's own box size, so the combo box sits where the dialog lays it out.
    dialog->setFixedSize(DesktopAddPatients::boxSize);
    (void)w.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Closes));
    QCoreApplication::processEvents();
    QComboBox *sex = dialog->sexBox();
    const QPoint box = sex->mapTo(&w.window, QPoint(0, 0));
    w.click(box + sex->rect().center());

    // Any platform popup is closed before the check, so a failure does not leave it grabbing input
    // for the rest of the test.
    QWidget *platformPopup = QApplication::activePopupWidget();
    if (platformPopup)
        platformPopup->close();
    EXPECT_EQ(platformPopup, nullptr);
    QPointer<DropDownListLayer> layer = w.overlay->findChild<DropDownListLayer *>();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->shownTitles(), DesktopAddPatients::sexChoices());
    // This list has neither a search field nor a create row.
    EXPECT_EQ(layer->searchField(), nullptr);
    EXPECT_EQ(layer->createRow(), nullptr);
    const QRect panel = layer->panel()->geometry();
    EXPECT_EQ(panel.left(), box.x());
    EXPECT_EQ(panel.width(), sex->width());
    // The panel starts at or below the box's bottom edge.
    EXPECT_GE(panel.top(), box.y() + sex->height());
    EXPECT_GE(panel.height(), layer->rows().size() * layer->rows().first()->height()) << "every choice in view";

    // White inside the border wherever no text is drawn: neither the scrim
    // nor the dialog's button shows through.
    const QImage shot = w.window.grab().toImage();
    // Two columns, the centre and 10 px inside the right edge, with 8 px skipped at the top and
    // bottom for the border. Every pixel there must be a light grey of at least 0xE0.
    for (const int x : {panel.center().x(), panel.right() - 10}) {
        for (int y = panel.top() + 8; y < panel.bottom() - 8; ++y) {
            const QColor pixel = shot.pixelColor(x, y);
            ASSERT_TRUE(pixel.red() >= 0xE0 && pixel.red() == pixel.green() && pixel.green() == pixel.blue())
                << "at " << x << "," << y << ": " << pixel.name().toStdString();
        }
    }

    // Row 1 is expected to read Female, and the pick goes both to the combo box and to the
    // dialog's sex().
    w.click(layer->rows().at(1)->mapTo(&w.window, layer->rows().at(1)->rect().center()));
    EXPECT_EQ(sex->currentText(), "Female");
    EXPECT_EQ(dialog->sex(), std::optional<QString>("Female"));
    QTRY_VERIFY(!layer);

    w.click(box + sex->rect().center());
    layer = w.overlay->findChild<DropDownListLayer *>();
    ASSERT_TRUE(layer);
    // Escape goes to the window; the list takes it, leaving the earlier choice and the dialog in
    // place.
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!layer);
    EXPECT_EQ(sex->currentText(), "Female");
    EXPECT_EQ(w.navigator->depth(), 2) << "Escape closed the list, not the dialog";
}

} // namespace
