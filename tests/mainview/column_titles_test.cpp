/*
 * Checks, in a shown main view, that each of the four column titles on the manage-fields page is
 * drawn inside the column the row delegate gives it and stops short of the next column. The test
 * adds a category with one field through the fake rest service and opens the page. It then narrows
 * the window in 10-pixel steps and, at each width, compares the rendered ink of each title with
 * CategoryRowDelegate::cells of the first row. The two cases run with the sidebar collapsed and
 * expanded.
 */
#include "mainview/main_view_fixture.h"

#include "support/wait_bounds.h"
#include "view/category/category_row_delegate.h"
#include "view/category/desktop_manage_fields.h"
#include "view/main/modern_sidebar.h"
#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QImage>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Where a title's letters stand, in `page`'s coordinates, as drawn.
struct Ink {
    int left = 0;
    // A right edge left of the left edge marks no ink.
    int right = -1;
    bool empty() const { return right < left; }
};

Ink inkOf(QWidget *text, QWidget *page)
{
    QImage image(text->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    text->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Starts inverted, with left at the image width and right at -1, so any ink pixel narrows it
    // and an image with no ink stays empty.
    Ink ink{image.width(), -1};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, so antialiased edges are ink too.
            if (qAlpha(image.pixel(x, y)) > 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    // Shifts from the title's own coordinates to the page's by the title's x in the page; an empty
    // Ink stays empty after the shift.
    const int offset = text->mapTo(page, QPoint(0, 0)).x();
    return {ink.left + offset, ink.right + offset};
}

struct TitlesCase {
    const char *name;
    bool collapsed;
    int fromWidth;
    int toWidth;
};

void PrintTo(const TitlesCase &c, std::ostream *out)
{
    *out << c.name;
}

class FieldTitles : public MainViewTest, public ::testing::WithParamInterface<TitlesCase> {};

// Each column title is drawn inside its column, as the rows place it, and
// ends well before the next one begins, at every window width with the
// sidebar as the case has it, the page kept while the window changes.
TEST_P(FieldTitles, StayInTheirColumnsApart)
{
    const TitlesCase &c = GetParam();
    CategoryData category;
    category.id = rest.addCategory(doctorId, "Lab results");
    category.title = QStringLiteral("Lab results");
    rest.addCategoryField(*category.id, "Blood group");

    // Shown at least 1280 wide, so the sidebar starts expanded; in the collapsed case, the click
    // that follows then collapses it.
    DesktopMainView *view = showMainView(std::max(c.fromWidth, 1280));
    if (c.collapsed)
        view->sidebar()->toggleButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(laidOut(view), workTimeoutMs);
    drive->updateCategoryData(category);
    drive->updatePage(51);
    DesktopManageFields *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = view->findChild<DesktopManageFields *>()) != nullptr
                                 && page->content() == CatalogueListPage::Content::list,
                             workTimeoutMs);

    // Narrowing, so rows laid out at a wider width must follow too.
    for (int width = c.toWidth; width >= c.fromWidth; width -= 10) {
        SCOPED_TRACE(width);
        resizeWindow(width);
        QTRY_VERIFY_WITH_TIMEOUT(laidOut(view), workTimeoutMs);
        // The sidebar is expanded only when the case leaves it open and the width is 1280 or more.
        ASSERT_EQ(view->sidebar()->isExpanded(), !c.collapsed && width >= 1280);

        QList<TableHeader *> titles = page->findChildren<TableHeader *>();
        ASSERT_EQ(titles.size(), 4);
        // Sorted by x in the page, so title i pairs with cell i of the row.
        std::sort(titles.begin(), titles.end(),
                  [page](QWidget *a, QWidget *b) { return a->mapTo(page, QPoint()).x() < b->mapTo(page, QPoint()).x(); });
        const QListView *rows = page->listView();
        const QRect row = rows->visualRect(rows->model()->index(0, 0));
        // The cells of the first row, in viewport coordinates, as the delegate places its values.
        const QList<QRect> cells = CategoryRowDelegate::cells(row);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(titles.at(i)->titleText()->text().toStdString());
            const Ink ink = inkOf(titles.at(i)->titleText(), page);
            ASSERT_FALSE(ink.empty());
            const int cellLeft = rows->viewport()->mapTo(page, cells.at(i).topLeft()).x();
            EXPECT_GE(ink.left, cellLeft) << "the title stands in its column";
            // The ink must begin within 6 pixels of the cell's left edge.
            EXPECT_LT(ink.left, cellLeft + 6) << "and starts where its values do";
            if (i < 3) {
                const int nextLeft = rows->viewport()->mapTo(page, cells.at(i + 1).topLeft()).x();
                // At least 8 pixels must separate the ink from the next column; the last title has
                // no next column.
                EXPECT_LE(ink.right, nextLeft - 8) << "ink to " << ink.right << ", next column at " << nextLeft;
            }
        }
    }
}

// The test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Widths, FieldTitles,
                         ::testing::Values(TitlesCase{"collapsed", true, 1100, 1960},
                                           TitlesCase{"expanded", false, 1280, 1960}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
