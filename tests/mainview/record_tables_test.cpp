#include "mainview/main_view_fixture.h"

#include "platform/preferences.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "utils/row_dates.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/file_list_view.h"
#include "view/details/file_table_header.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_table_header.h"
#include "view/details/kit/table_header_text.h"
#include "view/details/modern_file_card.h"
#include "view/details/modern_folder_card.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Table { folders, files };

struct TableCase {
    const char *name;
    Table table;
    int windowWidth;
    // The right margin the page keeps: none given, anything from the left
    // margin up to its own.
    int rightMargin;
    // Rows enough to scroll are narrower than the header by the scroll bar.
    int rowCount = 12;
    // The window's width before it takes `windowWidth`; none when 0. The
    // checks then run as soon as the window has the new width.
    int fromWidth = 0;
};

void PrintTo(const TableCase &c, std::ostream *out)
{
    *out << c.name;
}

// A date of every month, with wide digits, month after month for `count`
// rows.
QList<QDate> longDates(int count = 12)
{
    QList<QDate> dates;
    for (int row = 0; row < count; ++row)
        dates.append(QDate(2008 - row / 12, row % 12 + 1, 28));
    return dates;
}

// A name for the row of `date`, one of its own.
QString rowName(const QDate &date)
{
    return date.toString(QStringLiteral("MMMM yyyy"));
}

class RecordTable : public MainViewTest, public ::testing::WithParamInterface<TableCase> {
protected:
    RecordTable()
    {
        // The main view keeps the device backend it is shown in.
        prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
        useBackend(StorageBackend::device);
    }

    QString record() const { return QString::number(doctorId) + QStringLiteral("/Anna"); }
    QString folder() const { return record() + QStringLiteral("/Scans"); }

    void seedFolders(int count)
    {
        for (const QDate &date : longDates(count))
            runTask(drive->createFolder(QDateTime(date, QTime(9, 0)), record(), QStringLiteral("#4986e7"), rowName(date)));
        drive->updatePage(11, record(), QStringLiteral("Anna"));
        drive->updateFolderFiles(record(), QStringLiteral("Anna"));
    }

    void seedFiles(int count)
    {
        const QString local = localPath(folder());
        for (const QDate &date : longDates(count)) {
            const QString path = QDir(local).filePath(rowName(date) + QStringLiteral(".pdf"));
            writeFile(path, QByteArrayLiteral("%PDF"));
            QFile stamped(path);
            ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
            ASSERT_TRUE(stamped.setFileTime(QDateTime(date, QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        drive->updatePage(11, record(), QStringLiteral("Anna"));
        drive->updateFolderFiles(record(), QStringLiteral("Anna"));
        drive->updatePage(12, folder(), QStringLiteral("Scans"));
    }

    template <class Page>
    Page *shownPage(DesktopMainView *view, int rowCount, const std::function<int(Page *)> &rows)
    {
        Page *page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                page = view->findChild<Page *>();
                return page && laidOut(view) && rows(page) == rowCount;
            },
            workTimeoutMs));
        return page;
    }

    // The page at the case's width with its rows. A case that resizes the
    // window shows them at `fromWidth` first, then resizes the window and
    // hands the page back at once.
    template <class Page>
    Page *pageAtWidth(const TableCase &c, const std::function<int(Page *)> &rows)
    {
        DesktopMainView *view = showMainView(c.fromWidth > 0 ? c.fromWidth : c.windowWidth);
        Page *page = shownPage<Page>(view, c.rowCount, rows);
        if (page && c.fromWidth > 0) {
            // No event is handled in between: what the resize itself laid out
            // is what the next frame shows.
            window.window.resize(c.windowWidth, window.window.height());
            EXPECT_EQ(view->width(), c.windowWidth);
        }
        return page;
    }

    static void expectWholeTitles(QWidget *header)
    {
        const QList<TableHeaderText *> titles = header->findChildren<TableHeaderText *>();
        EXPECT_FALSE(titles.isEmpty());
        for (const TableHeaderText *title : titles)
            EXPECT_EQ(title->shownText().toStdString(), title->text().toStdString());
    }

    static void expectMargins(QWidget *page, const TableCase &c)
    {
        const QMargins margins = page->layout()->contentsMargins();
        EXPECT_EQ(margins.left(), 32);
        if (c.rightMargin > 0) {
            EXPECT_EQ(margins.right(), c.rightMargin);
        } else {
            EXPECT_GE(margins.right(), 32);
            EXPECT_LT(margins.right(), 320);
        }
    }
};

// Every column's title and every date shows whole in the default window and
// the narrower one, with rows that scroll too, and already in the layout a
// resize makes; the wide right margin gives way for them.
TEST_P(RecordTable, ShowsEveryTitleAndDateWhole)
{
    const TableCase &c = GetParam();
    if (c.table == Table::folders)
        seedFolders(c.rowCount);
    else
        seedFiles(c.rowCount);

    if (c.table == Table::folders) {
        const auto rows = [](DesktopPatientsDetailsFolder *page) { return page->list()->model()->rowCount(); };
        auto *page = pageAtWidth<DesktopPatientsDetailsFolder>(c, rows);
        ASSERT_NE(page, nullptr);
        expectMargins(page, c);
        expectWholeTitles(page->tableHeader());
        FolderListView *list = page->list();
        if (c.rowCount > 12) {
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        }
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // Room for any date, the widest digits in every place included.
        EXPECT_GE(ModernFolderCard::geometry(row).date.width(), ModernFolderCard::dateColumnWidth());
        for (const QDate &date : longDates(c.rowCount)) {
            const QString whole = formatRowDate(date);
            EXPECT_EQ(ModernFolderCard::shownDate(row, whole).toStdString(), whole.toStdString());
        }
    } else {
        const auto rows = [](DesktopPatientsDetailsFiles *page) { return page->list()->model()->rowCount(); };
        auto *page = pageAtWidth<DesktopPatientsDetailsFiles>(c, rows);
        ASSERT_NE(page, nullptr);
        expectMargins(page, c);
        expectWholeTitles(page->tableHeader());
        FileListView *list = page->list();
        if (c.rowCount > 12) {
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        }
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // Room for any date, the widest digits in every place included.
        const ModernFileCard::Geometry columns = ModernFileCard::geometry(row);
        EXPECT_GE(columns.created.width(), ModernFileCard::dateColumnWidth());
        EXPECT_GE(columns.modified.width(), ModernFileCard::dateColumnWidth());
        for (const QDate &date : longDates(c.rowCount)) {
            const QString whole = formatRowDate(date);
            EXPECT_EQ(ModernFileCard::shownDate(row, whole).toStdString(), whole.toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RecordTable,
                         ::testing::Values(TableCase{"folders1280", Table::folders, 1280, 0},
                                           TableCase{"folders1100", Table::folders, 1100, 0},
                                           TableCase{"folders1920", Table::folders, 1920, 320},
                                           TableCase{"files1280", Table::files, 1280, 0},
                                           TableCase{"files1100", Table::files, 1100, 0},
                                           TableCase{"files1920", Table::files, 1920, 320},
                                           TableCase{"scrollingFolders1100", Table::folders, 1100, 0, 40},
                                           TableCase{"scrollingFiles1100", Table::files, 1100, 0, 40},
                                           // Both widths keep the sidebar as it is.
                                           TableCase{"scrollingFoldersResized1100", Table::folders, 1100, 0, 40, 1279},
                                           TableCase{"scrollingFilesResized1100", Table::files, 1100, 0, 40, 1279},
                                           TableCase{"scrollingFoldersResized1280", Table::folders, 1280, 0, 40, 1920},
                                           TableCase{"scrollingFilesResized1280", Table::files, 1280, 0, 40, 1920}),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a title stands in `page`'s coordinates, and where the rows' column
// below it does.
struct TitleEdge {
    std::string title;
    int titleEdge;
    int columnEdge;
};

std::ostream &operator<<(std::ostream &out, const TitleEdge &e)
{
    return out << e.title << " at " << e.titleEdge << ", its column at " << e.columnEdge;
}

// The left edge of `title` (its right edge when `right`) against `columnEdge`
// in a row of `rows`.
TitleEdge edgeOf(QWidget *page, QWidget *header, const QString &title, QWidget *rows, qreal columnEdge, bool right)
{
    for (TableHeaderText *text : header->findChildren<TableHeaderText *>()) {
        if (text->text().compare(title, Qt::CaseInsensitive) != 0)
            continue;
        const QPoint origin = text->mapTo(page, QPoint(0, 0));
        return {title.toStdString(), right ? origin.x() + text->width() : origin.x(),
                rows->mapTo(page, QPoint(qRound(columnEdge), 0)).x()};
    }
    return {title.toStdString(), -1, 0};
}

using FileTitles = RecordTable;

// Each title starts where its column's values start, and the right-aligned
// "Actions" ends where the row's last button does, also while the rows
// scroll and their scroll bar takes room from them.
TEST_P(FileTitles, StandOverTheirColumns)
{
    const TableCase &c = GetParam();
    seedFiles(c.rowCount);
    const auto rows = [](DesktopPatientsDetailsFiles *page) { return page->list()->model()->rowCount(); };
    auto *page = pageAtWidth<DesktopPatientsDetailsFiles>(c, rows);
    ASSERT_NE(page, nullptr);
    FileListView *list = page->list();
    EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.rowCount >= 40) << "the case's rows scroll or not";
    const ModernFileCard::Geometry g = ModernFileCard::geometry(list->visualRect(list->model()->index(0, 0)));
    QWidget *header = page->tableHeader();
    QWidget *area = list->viewport();
    for (const TitleEdge &edge : {edgeOf(page, header, QStringLiteral("Name"), area, g.thumbnail.left(), false),
                                  edgeOf(page, header, QStringLiteral("Date Created"), area, g.created.left(), false),
                                  edgeOf(page, header, QStringLiteral("Size"), area, g.size.left(), false),
                                  edgeOf(page, header, QStringLiteral("Modified"), area, g.modified.left(), false),
                                  edgeOf(page, header, QStringLiteral("Actions"), area, g.actions.right(), true)})
        EXPECT_EQ(edge.titleEdge, edge.columnEdge) << edge;
}

INSTANTIATE_TEST_SUITE_P(Widths, FileTitles,
                         ::testing::Values(TableCase{"fewRows1280", Table::files, 1280, 0, 3},
                                           TableCase{"scrolling1280", Table::files, 1280, 0, 40},
                                           TableCase{"scrolling1100", Table::files, 1100, 0, 40},
                                           TableCase{"scrolling1920", Table::files, 1920, 320, 40},
                                           TableCase{"scrollingResized1100", Table::files, 1100, 0, 40, 1279},
                                           TableCase{"scrollingResized1280", Table::files, 1280, 0, 40, 1920}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
