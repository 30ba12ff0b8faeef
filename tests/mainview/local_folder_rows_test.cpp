#include "mainview/main_view_fixture.h"

#include "support/qstring_printer.h"
#include "support/wait_bounds.h"
#include "view/local/local_page_style.h"
#include "view/local/local_row_list.h"
#include "view/local/patients_sub_folder_list_desktop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>
#include <string>

namespace {

// The room left blank right of the rows.
enum class Margin {
    // the page's own wide margin
    kept,
    // less than its own, more than the left one
    narrowed,
    // down to the left one: the rows have no more room to take
    spent,
};

struct FolderNamesCase {
    const char *name;
    int windowWidth;
    QStringList folders;
    // The names drawn cut with an ellipsis.
    QStringList cut;
    Margin margin;
};

void PrintTo(const FolderNamesCase &c, std::ostream *out)
{
    *out << c.name;
}

const QString longestName = QStringLiteral(
    "Visits, follow-up letters, referrals, discharge summaries and the notes of every consultation since 2019");

class LocalFolderNames : public MainViewTest, public ::testing::WithParamInterface<FolderNamesCase> {
protected:
    PatientsSubFolderListDesktop *showFolders(const FolderNamesCase &c)
    {
        const QString record = sync.filePath(QStringLiteral("Anna-7"));
        for (const QString &folder : c.folders)
            EXPECT_TRUE(QDir().mkpath(record + QLatin1Char('/') + folder));
        drive->setOfflinePatientPath(record);
        drive->updatePage(13);
        DesktopMainView *view = showMainView(c.windowWidth);
        PatientsSubFolderListDesktop *page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                page = view->findChild<PatientsSubFolderListDesktop *>();
                return page && laidOut(view) && !page->isLoading() && page->rows()->rowCount() == c.folders.size();
            },
            workTimeoutMs));
        return page;
    }

    QTemporaryDir sync;
};

// A folder's name is whole wherever the row can give it the room: the
// page's wide right margin gives way for it, and only a name longer than
// the whole row is cut.
TEST_P(LocalFolderNames, AreCutOnlyWhereTheRowHasNoMoreRoom)
{
    const FolderNamesCase &c = GetParam();
    PatientsSubFolderListDesktop *page = showFolders(c);
    ASSERT_NE(page, nullptr);
    const LocalRowList *rows = page->rows();
    QStringList cut;
    for (int index = 0; index < rows->rowCount(); ++index) {
        if (rows->shownName(index) != rows->row(index).name)
            cut.append(rows->row(index).name);
    }
    EXPECT_EQ(cut, c.cut);

    const int left = rows->mapTo(page, QPoint(0, 0)).x();
    const int blank = page->width() - rows->mapTo(page, QPoint(rows->width(), 0)).x();
    EXPECT_EQ(left, LocalPageStyle::pagePadding);
    switch (c.margin) {
    case Margin::kept:
        EXPECT_EQ(blank, PatientsSubFolderListDesktop::rightMargin);
        break;
    case Margin::narrowed:
        EXPECT_GT(blank, left);
        EXPECT_LT(blank, PatientsSubFolderListDesktop::rightMargin);
        break;
    case Margin::spent:
        EXPECT_EQ(blank, left);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LocalFolderNames,
    ::testing::Values(
        FolderNamesCase{"shortNames1280", 1280, {"Blood tests", "Imaging"}, {}, Margin::kept},
        FolderNamesCase{"aLongName1280", 1280, {"Imaging", "Visits and follow-up letters"}, {}, Margin::narrowed},
        FolderNamesCase{"aLongName1100", 1100, {"Imaging", "Visits and follow-up letters"}, {}, Margin::narrowed},
        FolderNamesCase{"aNameLongerThanTheRow1280", 1280, {"Imaging", longestName}, {longestName}, Margin::spent}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
