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
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

namespace {

enum class Table { folders, files };

struct TableCase {
    const char *name;
    Table table;
    int windowWidth;
    // The right margin the page keeps: none given, anything from the left
    // margin up to its own.
    int rightMargin;
};

void PrintTo(const TableCase &c, std::ostream *out)
{
    *out << c.name;
}

// A date of every month, with wide digits.
QList<QDate> longDates()
{
    QList<QDate> dates;
    for (int month = 1; month <= 12; ++month)
        dates.append(QDate(2008, month, 28));
    return dates;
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

    void seedFolders()
    {
        for (const QDate &date : longDates()) {
            runTask(drive->createFolder(QDateTime(date, QTime(9, 0)), record(), QStringLiteral("#4986e7"),
                                        date.toString(QStringLiteral("MMMM"))));
        }
        drive->updatePage(11, record(), QStringLiteral("Anna"));
        drive->updateFolderFiles(record(), QStringLiteral("Anna"));
    }

    void seedFiles()
    {
        const QString local = localPath(folder());
        for (const QDate &date : longDates()) {
            const QString path = QDir(local).filePath(date.toString(QStringLiteral("MMMM")) + QStringLiteral(".pdf"));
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
    Page *shownPage(DesktopMainView *view, const std::function<int(Page *)> &rows)
    {
        Page *page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                page = view->findChild<Page *>();
                return page && laidOut(view) && rows(page) == int(longDates().size());
            },
            workTimeoutMs));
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
// the narrower one; the wide right margin gives way for them.
TEST_P(RecordTable, ShowsEveryTitleAndDateWhole)
{
    const TableCase &c = GetParam();
    if (c.table == Table::folders)
        seedFolders();
    else
        seedFiles();
    DesktopMainView *view = showMainView(c.windowWidth);

    if (c.table == Table::folders) {
        const auto rows = [](DesktopPatientsDetailsFolder *page) { return page->list()->model()->rowCount(); };
        auto *page = shownPage<DesktopPatientsDetailsFolder>(view, rows);
        ASSERT_NE(page, nullptr);
        expectMargins(page, c);
        expectWholeTitles(page->tableHeader());
        FolderListView *list = page->list();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        for (const QDate &date : longDates()) {
            const QString whole = formatRowDate(date);
            EXPECT_EQ(ModernFolderCard::shownDate(row, whole).toStdString(), whole.toStdString());
        }
    } else {
        const auto rows = [](DesktopPatientsDetailsFiles *page) { return page->list()->model()->rowCount(); };
        auto *page = shownPage<DesktopPatientsDetailsFiles>(view, rows);
        ASSERT_NE(page, nullptr);
        expectMargins(page, c);
        expectWholeTitles(page->tableHeader());
        FileListView *list = page->list();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        for (const QDate &date : longDates()) {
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
                                           TableCase{"files1920", Table::files, 1920, 320}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
