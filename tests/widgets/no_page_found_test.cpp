/*
 * Tests NoPageFound's responsive layout on a page pushed onto a TestWindow's navigator. Below 850
 * px wide it takes a narrow form with a 200 px image box, 18/14 text sizes and a scrolling column;
 * from 850 up the wide form has a 400 px box and 22/18 text. In a short, wide window the picture
 * shrinks to fit above the texts before the column starts to scroll. Resizes settle through event
 * processing, so checks wait with the QTRY macros. A last test checks that the image names callers
 * pass resolve through assetPath to loadable images.
 */
#include "support/test_window.h"

#include "framework/page_route.h"
#include "widgets/no_page_found.h"
#include "widgets/text_montserrat.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

TEST(NoPageFoundTest, SwitchesBetweenItsFormsWhileTheWindowCrosses850)
{
    TestWindow w(QSize(1000, 700));
    auto *empty = new NoPageFound(QStringLiteral("Opps, No Patients Found"),
                                  QStringLiteral("Please click on add icon to add a new Patient"),
                                  QStringLiteral("asstes/images/not-found.jpg"));
    (void)w.navigator->push(new PageRoute(empty));
    QCoreApplication::processEvents();

    // The expected state at one window width.
    struct Form {
        int width;
        bool narrow;
        int image;
        qreal title;
        qreal subtitle;
    };
    // 849 and 850 bracket the switch point, and going 1000, 849, 850 checks the switch in both
    // directions.
    const Form forms[] = {{1000, false, 400, 22, 18}, {849, true, 200, 18, 14}, {850, false, 400, 22, 18}};
    for (const Form &form : forms) {
        w.window.resize(form.width, 700);
        // Polls while processing events until the resize has been laid out; the checks that follow
        // rely on it.
        QTRY_COMPARE(empty->isNarrow(), form.narrow);
        EXPECT_EQ(empty->imageBoxSize(), QSize(form.image, form.image)) << "at " << form.width;
        EXPECT_EQ(empty->titleText()->style().size.value_or(0), form.title) << "at " << form.width;
        EXPECT_EQ(empty->subtitleText()->style().size.value_or(0), form.subtitle) << "at " << form.width;
        // At a height of 700 only the narrow form scrolls.
        EXPECT_EQ(empty->isScrollable(), form.narrow) << "at " << form.width;
        EXPECT_EQ(empty->titleText()->text(), "Opps, No Patients Found");
    }
}

// In a wide window shorter than the column the picture shrinks into the
// height the texts leave, down to its narrow size; below that the column
// scrolls. The texts never lie over the picture.
TEST(NoPageFoundTest, AWideShortWindowFitsThePictureAboveTheTexts)
{
    TestWindow w(QSize(1000, 700));
    auto *empty = new NoPageFound(QStringLiteral("No Items Found"), QStringLiteral("Click the Add button to create a new item"),
                                  QStringLiteral("asstes/images/not-found.jpg"));
    (void)w.navigator->push(new PageRoute(empty));
    // The picture is the first QLabel found in the page; its bottom edge is measured in the page's
    // coordinates, like the texts'.
    const auto imageBottom = [&] {
        const QWidget *image = empty->findChild<QLabel *>();
        return image->mapTo(empty, QPoint(0, image->height())).y();
    };
    const auto titleTop = [&] { return empty->titleText()->mapTo(empty, QPoint(0, 0)).y(); };
    const auto subtitleBottom = [&] {
        return empty->subtitleText()->mapTo(empty, QPoint(0, empty->subtitleText()->height())).y();
    };

    // At 520 and 400 high the box must drop below 400 but stay above the narrow 200, in the wide
    // form and without scrolling, with the subtitle still inside the page.
    for (const int height : {520, 400}) {
        w.window.resize(1000, height);
        QTRY_VERIFY(empty->imageBoxSize().height() < 400);
        QTRY_VERIFY(imageBottom() <= titleTop());
        EXPECT_FALSE(empty->isNarrow()) << "at " << height;
        EXPECT_FALSE(empty->isScrollable()) << "at " << height;
        EXPECT_GT(empty->imageBoxSize().height(), 200) << "at " << height;
        EXPECT_LE(subtitleBottom(), empty->height()) << "at " << height;
        EXPECT_EQ(empty->titleText()->style().size.value_or(0), 22);
    }

    // At 300 high even the 200 px box does not fit above the texts, so the column scrolls and the
    // box keeps its narrow size.
    w.window.resize(1000, 300);
    QTRY_VERIFY(empty->isScrollable());
    EXPECT_EQ(empty->imageBoxSize(), QSize(200, 200));
    EXPECT_LE(imageBottom(), titleTop());

    // Growing back must restore the full 400 px box, so the shrinking does not stick.
    w.window.resize(1000, 700);
    QTRY_COMPARE(empty->imageBoxSize(), QSize(400, 400));
    EXPECT_FALSE(empty->isScrollable());
}

TEST(NoPageFoundTest, ANarrowShortWindowScrollsTheColumn)
{
    TestWindow w(QSize(600, 300));
    auto *empty = new NoPageFound(QStringLiteral("Sync Folder Not Set"),
                                  QStringLiteral("Please configure a sync folder in settings first"),
                                  QStringLiteral("asstes/images/folder.jpg"));
    (void)w.navigator->push(new PageRoute(empty));
    // A maximum above 0 means the column is taller than the visible area.
    QTRY_VERIFY(empty->scrollArea()->verticalScrollBar()->maximum() > 0);
}

TEST(NoPageFoundTest, TheCallersImagesAreAssetsOfTheApplication)
{
    for (const char *image : {"asstes/images/not-found.jpg", "asstes/images/folder.jpg",
                              "asstes/images/category.jpg", "asstes/images/fields.jpg"}) {
        // A null QImage means the resolved path could not be loaded.
        EXPECT_FALSE(QImage(NoPageFound::assetPath(QString::fromLatin1(image))).isNull()) << image;
    }
}

} // namespace
