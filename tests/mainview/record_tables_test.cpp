/*
 * Checks the main view's record tables at several window widths: a patient's folders and files,
 * the categories and their fields, the disease library, and a local record's folders and files.
 * RecordTable seeds rows through the drive and rest services or the file system, shows the page at
 * a width, and optionally resizes the window without handling events. Its own test checks that
 * titles and dates are drawn whole and that the page's margins are in range. TableTitles builds on
 * it: for each table it collects where every header title and its column's edge stand in page
 * coordinates, and its test demands they coincide.
 */
#include "mainview/main_view_fixture.h"

#include "platform/preferences.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "utils/row_dates.h"
#include "view/category/category_row_delegate.h"
#include "view/category/desktop_manage_category.h"
#include "view/category/desktop_manage_fields.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/file_list_view.h"
#include "view/details/file_table_header.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_table_header.h"
#include "view/details/kit/table_header_text.h"
#include "view/details/modern_file_card.h"
#include "view/details/modern_folder_card.h"
#include "view/local/desktop_sub_folder_files_list.h"
#include "view/local/local_row_list.h"
#include "view/local/local_table_header.h"
#include "view/local/patients_sub_folder_list_desktop.h"
#include "view/manage_diseases/desktop_manage_diseases.h"
#include "view/manage_diseases/disease_row_delegate.h"
#include "view/manage_diseases/disease_table_header.h"
#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Selects which page a case shows. RecordTable's own test uses only folders and files, while
// TableTitles uses all seven.
enum class Table { folders, files, categories, fields, diseases, localFolders, localFiles };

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
    // The year steps back every 12 rows while the month runs 1 to 12, so no two rows share a month
    // and year. Day 28 exists in every month, so every date is valid.
    for (int row = 0; row < count; ++row)
        dates.append(QDate(2008 - row / 12, row % 12 + 1, 28));
    return dates;
}

// A name for the row of `date`, one of its own.
QString rowName(const QDate &date)
{
    // A full month name and four-digit year, so no two rows of longDates share a name.
    return date.toString(QStringLiteral("MMMM yyyy"));
}

class RecordTable : public MainViewTest, public ::testing::WithParamInterface<TableCase> {
protected:
    // Runs before each test body, so every seed and navigation below goes to the device backend.
    RecordTable()
    {
        // The main view keeps the device backend it is shown in.
        prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
        useBackend(StorageBackend::device);
    }

    // The record lives under the doctor's id, and its Scans folder under the record.
    QString record() const { return QString::number(doctorId) + QStringLiteral("/Anna"); }
    QString folder() const { return record() + QStringLiteral("/Scans"); }

    void seedFolders(int count)
    {
        // Each folder is stamped at 9:00 on its date, so rows differ only by date and name.
        for (const QDate &date : longDates(count))
            runTask(drive->createFolder(QDateTime(date, QTime(9, 0)), record(), QStringLiteral("#4986e7"), rowName(date)));
        // Page 11 with the record, followed by its folder list, opens the record's folders page
        // with the seeded rows.
        drive->updatePage(11, record(), QStringLiteral("Anna"));
        drive->updateFolderFiles(record(), QStringLiteral("Anna"));
    }

    void seedFiles(int count)
    {
        const QString local = localPath(folder());
        for (const QDate &date : longDates(count)) {
            const QString path = QDir(local).filePath(rowName(date) + QStringLiteral(".pdf"));
            // Files are written straight into the folder's local path, not created through the
            // drive.
            writeFile(path, QByteArrayLiteral("%PDF"));
            QFile stamped(path);
            // setFileTime needs an open file, hence the open; it makes the file's modification
            // time the row's date at 10:00.
            ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
            ASSERT_TRUE(stamped.setFileTime(QDateTime(date, QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        drive->updatePage(11, record(), QStringLiteral("Anna"));
        drive->updateFolderFiles(record(), QStringLiteral("Anna"));
        // The record is opened first, as for folders, and then page 12 with the Scans folder opens
        // its files.
        drive->updatePage(12, folder(), QStringLiteral("Scans"));
    }

    template <class Page>
    Page *shownPage(DesktopMainView *view, int rowCount, const std::function<int(Page *)> &rows)
    {
        Page *page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Searched again on every poll, because the page may not exist yet or may be
                // replaced while the view settles.
                page = view->findChild<Page *>();
                // A page counts only once the view is laid out and the page holds exactly the
                // seeded rows. On timeout the failure is recorded and whatever was found last is
                // returned, possibly null.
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
        // With `fromWidth`, the rows are settled at that width first, so the resize below acts on
        // a page that is already laid out.
        if (page && c.fromWidth > 0) {
            // No event is handled in between: what the resize itself laid out
            // is what the next frame shows.
            window.window.resize(c.windowWidth, window.window.height());
            // The view must have the new width with no event handled, so its size follows the
            // window's at once.
            EXPECT_EQ(view->width(), c.windowWidth);
        }
        return page;
    }

    static void expectWholeTitles(QWidget *header)
    {
        // A header with no titles fails here, so an empty search cannot pass vacuously.
        const QList<TableHeaderText *> titles = header->findChildren<TableHeaderText *>();
        EXPECT_FALSE(titles.isEmpty());
        // shownText is what is drawn, so equality with the text means the title is not elided;
        // both are compared as std::string so a failure prints them.
        for (const TableHeaderText *title : titles)
            EXPECT_EQ(title->shownText().toStdString(), title->text().toStdString());
    }

    static void expectMargins(QWidget *page, const TableCase &c)
    {
        const QMargins margins = page->layout()->contentsMargins();
        EXPECT_EQ(margins.left(), 32);
        // The left margin is fixed at 32. With no expected right margin, the right one may give
        // way to anything from 32 up to, but not including, 320.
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
    // Only folders and files are seeded here; any table other than folders goes down the files
    // path.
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
        // Only cases with more than the default 12 rows must show a scroll bar; the 40-row cases
        // check that the narrower rows still fit their dates.
        if (c.rowCount > 12) {
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        }
        // The date columns are derived from the first row's rectangle, in the list's viewport
        // coordinates.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // Room for any date, the widest digits in every place included.
        EXPECT_GE(ModernFolderCard::geometry(row).date.width(), ModernFolderCard::dateColumnWidth());
        // Each seeded date, formatted the way the row shows it, must come back from shownDate
        // unshortened.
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
        // The files table has two date columns, created and modified, and each must fit the widest
        // date.
        EXPECT_GE(columns.created.width(), ModernFileCard::dateColumnWidth());
        EXPECT_GE(columns.modified.width(), ModernFileCard::dateColumnWidth());
        for (const QDate &date : longDates(c.rowCount)) {
            const QString whole = formatRowDate(date);
            EXPECT_EQ(ModernFileCard::shownDate(row, whole).toStdString(), whole.toStdString());
        }
    }
}

// Cases with 0 as right margin accept any margin in range, while at 1920 the margin must be
// exactly 320. The resized cases go from 1279 to 1100 or from 1920 to 1280, so the layout made by
// the resize itself is checked without waiting.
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

// gtest prints this after a failed EXPECT_EQ, so the message names the title and both edges.
std::ostream &operator<<(std::ostream &out, const TitleEdge &e)
{
    return out << e.title << " at " << e.titleEdge << ", its column at " << e.columnEdge;
}

// The left edge of `title` (its right edge when `right`) against `columnEdge`
// in a row of `rows`.
TitleEdge edgeOf(QWidget *page, QWidget *header, const QString &title, QWidget *rows, qreal columnEdge, bool right)
{
    // Titles are matched ignoring case, so "Name" also finds a header drawn as NAME.
    for (TableHeaderText *text : header->findChildren<TableHeaderText *>()) {
        if (text->text().compare(title, Qt::CaseInsensitive) != 0)
            continue;
        const QPoint origin = text->mapTo(page, QPoint(0, 0));
        // The column edge is given in `rows` coordinates and mapped the same way, so both numbers
        // are page pixels.
        return {title.toStdString(), right ? origin.x() + text->width() : origin.x(),
                rows->mapTo(page, QPoint(qRound(columnEdge), 0)).x()};
    }
    // A title that is not found yields -1 against 0, so the test fails and prints the missing
    // title's name.
    return {title.toStdString(), -1, 0};
}

// `x` of `widget` in `page`'s coordinates.
int pageX(QWidget *page, QWidget *widget, qreal x)
{
    return widget->mapTo(page, QPoint(qRound(x), 0)).x();
}

class TableTitles : public RecordTable {
protected:
    struct Shown {
        // The scroll area holding the rows, used for the scroll-bar check; null means the page
        // never appeared.
        QAbstractScrollArea *rows = nullptr;
        std::vector<TitleEdge> edges;
    };

    // The case's table on its page, with where its titles and columns stand.
    Shown showTable(const TableCase &c)
    {
        // Categories and fields share one builder, as do local folders and files; each builder
        // tells the pair apart inside.
        switch (c.table) {
        case Table::folders:
            return showFolders(c);
        case Table::files:
            return showFiles(c);
        case Table::categories:
        case Table::fields:
            return showCategories(c);
        case Table::diseases:
            return showDiseases(c);
        case Table::localFolders:
        case Table::localFiles:
            return showLocal(c);
        }
        // An empty Shown has null rows, which the test's ASSERT turns into a failure.
        return {};
    }

private:
    Shown showFolders(const TableCase &c)
    {
        seedFolders(c.rowCount);
        const auto rows = [](DesktopPatientsDetailsFolder *page) { return page->list()->model()->rowCount(); };
        auto *page = pageAtWidth<DesktopPatientsDetailsFolder>(c, rows);
        if (!page)
            return {};
        FolderListView *list = page->list();
        // The columns of the first row, in viewport coordinates, which is why the viewport is
        // passed as the rows widget.
        const ModernFolderCard::Geometry g = ModernFolderCard::geometry(list->visualRect(list->model()->index(0, 0)));
        QWidget *header = page->tableHeader();
        QWidget *area = list->viewport();
        // Name and Registration Date compare left edges, while Actions compares its right edge
        // with the remove button's.
        return {list,
                {edgeOf(page, header, QStringLiteral("Name"), area, g.thumbnail.left(), false),
                 edgeOf(page, header, QStringLiteral("Registration Date"), area, g.date.left(), false),
                 edgeOf(page, header, QStringLiteral("Actions"), area, g.remove.right(), true)}};
    }

    Shown showFiles(const TableCase &c)
    {
        seedFiles(c.rowCount);
        const auto rows = [](DesktopPatientsDetailsFiles *page) { return page->list()->model()->rowCount(); };
        auto *page = pageAtWidth<DesktopPatientsDetailsFiles>(c, rows);
        if (!page)
            return {};
        FileListView *list = page->list();
        const ModernFileCard::Geometry g = ModernFileCard::geometry(list->visualRect(list->model()->index(0, 0)));
        QWidget *header = page->tableHeader();
        QWidget *area = list->viewport();
        // Four titles are compared by their left edges, and Actions by its right edge against the
        // actions cell.
        return {list,
                {edgeOf(page, header, QStringLiteral("Name"), area, g.thumbnail.left(), false),
                 edgeOf(page, header, QStringLiteral("Date Created"), area, g.created.left(), false),
                 edgeOf(page, header, QStringLiteral("Size"), area, g.size.left(), false),
                 edgeOf(page, header, QStringLiteral("Modified"), area, g.modified.left(), false),
                 edgeOf(page, header, QStringLiteral("Actions"), area, g.actions.right(), true)}};
    }

    // The categories, or the fields of one category: every title starts
    // where its cell does.
    Shown showCategories(const TableCase &c)
    {
        CatalogueListPage *page = nullptr;
        if (c.table == Table::categories) {
            // Categories are added through `rest` before page 5 opens, so the list has them to
            // load.
            for (int row = 0; row < c.rowCount; ++row)
                rest.addCategory(doctorId, "Category " + std::to_string(row));
            drive->updatePage(5);
            page = pageAtWidth<DesktopManageCategory>(c, loadedRows<DesktopManageCategory>());
        } else {
            CategoryData category;
            // The category's id comes from adding it, and its fields are added under that id.
            category.id = rest.addCategory(doctorId, "Lab results");
            category.title = QStringLiteral("Lab results");
            for (int row = 0; row < c.rowCount; ++row)
                rest.addCategoryField(*category.id, "Field " + std::to_string(row));
            // The category is set before page 51, which without one resolves to the category page.
            drive->updateCategoryData(category);
            drive->updatePage(51);
            page = pageAtWidth<DesktopManageFields>(c, loadedRows<DesktopManageFields>());
        }
        if (!page)
            return {};
        QListView *list = page->listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QList<QRect> cells = CategoryRowDelegate::cells(row);
        // The row's end comes first, then one edge per title.
        Shown shown{list, {rowEnd(page, list, row)}};
        const QList<TableHeader *> titles = page->findChildren<TableHeader *>();
        // Titles and cells are paired by index in findChildren order, stopping at the shorter of
        // the two lists.
        for (qsizetype i = 0; i < titles.size() && i < cells.size(); ++i) {
            TableHeader *title = titles.at(i);
            shown.edges.push_back({title->titleText()->text().toStdString(), pageX(page, title, 0),
                                   pageX(page, list->viewport(), cells.at(i).left())});
        }
        return shown;
    }

    // The disease library: NAME, CREATED and UPDATED start where their
    // columns do, ACTIONS ends where the delete button does.
    Shown showDiseases(const TableCase &c)
    {
        for (int row = 0; row < c.rowCount; ++row)
            rest.addDisease(doctorId, "Disease " + std::to_string(row));
        drive->updatePage(4);
        auto *page = pageAtWidth<DesktopManageDiseases>(c, loadedRows<DesktopManageDiseases>());
        if (!page)
            return {};
        QListView *list = page->listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QList<QRect> columns = DiseaseRowDelegate::columns(row);
        DiseaseTableHeader *header = page->tableHeader();
        const QList<QRect> labels = header->labelRects();
        // Four fixed names are read at indices 0 to 3 of both rect lists; index 3 is ACTIONS,
        // which is measured by its right edge.
        const char *const names[] = {"NAME", "CREATED", "UPDATED", "ACTIONS"};
        Shown shown{list, {}};
        for (int i = 0; i < 4; ++i) {
            const bool right = i == 3;
            const QRect &label = labels.at(i);
            const QRect &column = columns.at(i);
            const int labelX = right ? label.x() + label.width() : label.x();
            const int columnX = right ? column.x() + column.width() : column.x();
            shown.edges.push_back({names[i], pageX(page, header, labelX), pageX(page, list->viewport(), columnX)});
        }
        shown.edges.push_back(rowEnd(page, list, row));
        return shown;
    }

    // A local record's folders, or the files of one of them.
    Shown showLocal(const TableCase &c)
    {
        const QString record = sync.filePath(QStringLiteral("Anna-7"));
        const QString folder = record + QStringLiteral("/Scans");
        // Folders become subdirectories of the record named by rowName, and files become PDFs in
        // its Scans folder.
        for (const QDate &date : longDates(c.rowCount)) {
            if (c.table == Table::localFolders)
                EXPECT_TRUE(QDir().mkpath(record + QLatin1Char('/') + rowName(date)));
            else
                writeFile(QDir(folder).filePath(rowName(date) + QStringLiteral(".pdf")), QByteArrayLiteral("%PDF"));
        }
        QWidget *page = nullptr;
        LocalTableHeader *header = nullptr;
        LocalRowList *list = nullptr;
        if (c.table == Table::localFolders) {
            // The local folders page reads the record path and the files page below reads the
            // folder path, each opened by its own page number, 13 or 14.
            drive->setOfflinePatientPath(record);
            drive->updatePage(13);
            auto *folders = pageAtWidth<PatientsSubFolderListDesktop>(c, localRows<PatientsSubFolderListDesktop>());
            if (!folders)
                return {};
            page = folders;
            header = folders->tableHeader();
            list = folders->rows();
        } else {
            drive->setOfflineFolderPath(folder);
            drive->updatePage(14);
            auto *files = pageAtWidth<DesktopSubFolderFilesList>(c, localRows<DesktopSubFolderFilesList>());
            if (!files)
                return {};
            page = files;
            header = files->tableHeader();
            list = files->rows();
        }
        // The header's columns and the rows' columns come from separate calls, each in its own
        // widget's coordinates.
        const LocalColumns titles = header->columns();
        const LocalColumns columns = list->columnsAt();
        const QStringList names = header->titles();
        Shown shown{list, {}};
        const auto add = [&](const QString &name, int titleLeft, int columnLeft) {
            shown.edges.push_back({name.toStdString(), pageX(page, header, titleLeft),
                                   pageX(page, list->viewport(), columnLeft)});
        };
        // The first title pairs with the name column and the middle titles with the middle columns
        // by index; `names` must not be empty, since its first and last entries are read.
        add(names.first(), titles.nameLeft(), columns.nameLeft());
        for (qsizetype i = 0; i < titles.middleLefts().size() && i < columns.middleLefts().size(); ++i)
            add(names.at(i + 1), titles.middleLefts().at(i), columns.middleLefts().at(i));
        // The last title is compared with the left edge of buttonRect(0, 0), not with a column of
        // the list.
        add(names.last(), titles.actionsLeft(), list->buttonRect(0, 0).left());
        return shown;
    }

    template <class Page>
    static std::function<int(Page *)> localRows()
    {
        // Returns -1 while loading, so a page that is still loading never matches the expected
        // count, even a count of 0.
        return [](Page *page) { return page->isLoading() ? -1 : page->rows()->rowCount(); };
    }

    // A temporary directory per test for the local record, removed together with the fixture.
    QTemporaryDir sync;

    // The rows keep to the list, however wide it was before.
    static TitleEdge rowEnd(QWidget *page, QListView *list, const QRect &row)
    {
        // Compares the row's right end with the viewport's width less the list spacing. A row laid
        // out for a wider list, before a resize or before the scroll bar appeared, would stick out
        // past it.
        return {"the row's end", pageX(page, list->viewport(), row.x() + row.width()),
                pageX(page, list->viewport(), list->viewport()->width() - list->spacing())};
    }

    template <class Page>
    static std::function<int(Page *)> loadedRows()
    {
        return [](Page *page) {
            // Returns -1 until the page shows its list content, so a page in any other content
            // state never matches.
            return page->content() == CatalogueListPage::Content::list ? page->listView()->model()->rowCount() : -1;
        };
    }
};

// Each title starts where its column's values start, and a right-aligned
// one ends where the row's last button does, also while the rows scroll
// and their scroll bar takes room from them, and already in the layout a
// resize makes.
TEST_P(TableTitles, StandOverTheirColumns)
{
    const TableCase &c = GetParam();
    const Shown shown = showTable(c);
    ASSERT_NE(shown.rows, nullptr);
    // The 40-row cases must scroll and the 2- and 3-row cases must not; this is checked first, so
    // an edge match is known to cover the intended case.
    EXPECT_EQ(shown.rows->verticalScrollBar()->isVisible(), c.rowCount >= 40) << "the case's rows scroll or not";
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(shown.edges.empty());
    for (const TitleEdge &edge : shown.edges)
        EXPECT_EQ(edge.titleEdge, edge.columnEdge) << edge;
}

// Not every table runs every width and resize. Each case names its table, width and row count, and
// the resized ones start from 1279 or 1920.
INSTANTIATE_TEST_SUITE_P(
    Widths, TableTitles,
    ::testing::Values(TableCase{"filesFewRows1280", Table::files, 1280, 0, 3},
                      TableCase{"filesScrolling1280", Table::files, 1280, 0, 40},
                      TableCase{"filesScrolling1100", Table::files, 1100, 0, 40},
                      TableCase{"filesScrolling1920", Table::files, 1920, 320, 40},
                      TableCase{"filesScrollingResized1100", Table::files, 1100, 0, 40, 1279},
                      TableCase{"filesScrollingResized1280", Table::files, 1280, 0, 40, 1920},
                      TableCase{"foldersFewRows1280", Table::folders, 1280, 0, 3},
                      TableCase{"foldersScrolling1280", Table::folders, 1280, 0, 40},
                      TableCase{"foldersScrolling1100", Table::folders, 1100, 0, 40},
                      TableCase{"foldersScrolling1920", Table::folders, 1920, 320, 40},
                      TableCase{"foldersScrollingResized1100", Table::folders, 1100, 0, 40, 1279},
                      TableCase{"foldersScrollingResized1280", Table::folders, 1280, 0, 40, 1920},
                      TableCase{"categoriesFewRows1280", Table::categories, 1280, 0, 3},
                      TableCase{"categoriesScrolling1280", Table::categories, 1280, 0, 40},
                      TableCase{"categoriesScrolling1100", Table::categories, 1100, 0, 40},
                      TableCase{"categoriesScrollingResized1280", Table::categories, 1280, 0, 40, 1920},
                      TableCase{"fieldsFewRows1280", Table::fields, 1280, 0, 3},
                      TableCase{"fieldsScrolling1280", Table::fields, 1280, 0, 40},
                      TableCase{"fieldsScrollingResized1100", Table::fields, 1100, 0, 40, 1279},
                      TableCase{"diseasesFewRows1280", Table::diseases, 1280, 0, 2},
                      TableCase{"diseasesScrolling1280", Table::diseases, 1280, 0, 40},
                      TableCase{"diseasesScrolling1100", Table::diseases, 1100, 0, 40},
                      TableCase{"diseasesFewRowsResized1280", Table::diseases, 1280, 0, 2, 1920},
                      TableCase{"diseasesScrollingResized1280", Table::diseases, 1280, 0, 40, 1920},
                      TableCase{"localFoldersFewRows1280", Table::localFolders, 1280, 0, 3},
                      TableCase{"localFoldersScrolling1280", Table::localFolders, 1280, 0, 40},
                      TableCase{"localFoldersScrollingResized1100", Table::localFolders, 1100, 0, 40, 1279},
                      TableCase{"localFilesScrolling1280", Table::localFiles, 1280, 0, 40},
                      TableCase{"localFilesScrollingResized1280", Table::localFiles, 1280, 0, 40, 1920}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
