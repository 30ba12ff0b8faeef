#include "support/test_window.h"

#include "framework/page_route.h"
#include "widgets/no_page_found.h"
#include "widgets/text_montserrat.h"

#include <QImage>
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

    struct Form {
        int width;
        bool narrow;
        int image;
        qreal title;
        qreal subtitle;
    };
    const Form forms[] = {{1000, false, 400, 22, 18}, {849, true, 200, 18, 14}, {850, false, 400, 22, 18}};
    for (const Form &form : forms) {
        w.window.resize(form.width, 700);
        QTRY_COMPARE(empty->isNarrow(), form.narrow);
        EXPECT_EQ(empty->imageBoxSize(), QSize(form.image, form.image)) << "at " << form.width;
        EXPECT_EQ(empty->titleText()->style().size.value_or(0), form.title) << "at " << form.width;
        EXPECT_EQ(empty->subtitleText()->style().size.value_or(0), form.subtitle) << "at " << form.width;
        EXPECT_EQ(empty->isScrollable(), form.narrow) << "at " << form.width;
        EXPECT_EQ(empty->titleText()->text(), "Opps, No Patients Found");
    }
}

TEST(NoPageFoundTest, ANarrowShortWindowScrollsTheColumn)
{
    TestWindow w(QSize(600, 300));
    auto *empty = new NoPageFound(QStringLiteral("Sync Folder Not Set"),
                                  QStringLiteral("Please configure a sync folder in settings first"),
                                  QStringLiteral("asstes/images/folder.jpg"));
    (void)w.navigator->push(new PageRoute(empty));
    QTRY_VERIFY(empty->scrollArea()->verticalScrollBar()->maximum() > 0);
}

TEST(NoPageFoundTest, TheCallersImagesAreAssetsOfTheApplication)
{
    for (const char *image : {"asstes/images/not-found.jpg", "asstes/images/folder.jpg",
                              "asstes/images/category.jpg", "asstes/images/fields.jpg"}) {
        EXPECT_FALSE(QImage(NoPageFound::assetPath(QString::fromLatin1(image))).isNull()) << image;
    }
}

} // namespace
