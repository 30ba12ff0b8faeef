#include "support/qstring_printer.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "widgets/date_picker_dialog.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace {

// The date of the one cell the calendar draws as selected, read from its
// grid: the day the cell shows, in the month the cell's row places it.
QDate highlightedDate(const QCalendarWidget *calendar)
{
    const auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || !view->selectionModel())
        return {};
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return {};
    const QModelIndex cell = selected.first();
    const int day = cell.data(Qt::DisplayRole).toInt();
    const int firstRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    QDate month(calendar->yearShown(), calendar->monthShown(), 1);
    // The first row may start in the month before, the last two end in the
    // month after.
    if (cell.row() == firstRow && day > 7)
        month = month.addMonths(-1);
    else if (cell.row() >= firstRow + 4 && day < 15)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

struct LocaleCase {
    const char *name;
    // The application's locale, which a widget made without a parent takes.
    QLocale application;
    // The window's own locale, which the picker takes once it is shown there.
    QLocale window;
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale germany(QLocale::German, QLocale::Germany);

class DatePickerLocaleTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        QLocale::setDefault(GetParam().application);
        window = std::make_unique<TestWindow>(QSize(1280, 820));
        window->window.setLocale(GetParam().window);
        (void)window->navigator->push(new PageRoute(new QWidget));
    }

    void TearDown() override
    {
        window.reset();
        QLocale::setDefault(previous);
    }

    const QLocale previous;
    std::unique_ptr<TestWindow> window;
};

TEST_P(DatePickerLocaleTest, TheHighlightedCellIsTheSelectedDateAndOkReturnsIt)
{
    ASSERT_EQ(unitedStates.firstDayOfWeek(), Qt::Sunday);
    ASSERT_EQ(germany.firstDayOfWeek(), Qt::Monday);
    const QDate dates[] = {
        QDate(2026, 12, 17), // a Thursday
        QDate(2026, 12, 5),  // a Saturday
        QDate(2026, 12, 6),  // a Sunday
        QDate(2026, 12, 7),  // a Monday
        QDate(2026, 2, 1),   // the first of a month, a Sunday
        QDate(2026, 11, 30), // the last of a month, a Monday
        QDate(2027, 1, 31),  // the last of a month, a Sunday
    };
    for (const QDate &date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        auto chosen = std::make_shared<std::optional<std::optional<QDate>>>();
        const auto keep = [](QCoro::Task<std::optional<QDate>> task, auto into) -> QCoro::Task<> {
            *into = co_await task;
        };
        QCoro::Task<std::optional<QDate>> picking =
            DatePickerDialog::pick(window->navigator, date, QDate(2000, 1, 1), QDate(2101, 1, 1));
        (void)keep(std::move(picking), chosen);
        auto *picker = qobject_cast<DatePickerDialog *>(window->navigator->topRoute()->screen());
        ASSERT_NE(picker, nullptr);
        QCoreApplication::processEvents();

        EXPECT_EQ(picker->calendar()->firstDayOfWeek(), GetParam().window.firstDayOfWeek())
            << "the grid follows the window it is shown in";
        const QString expected = date.toString(Qt::ISODate);
        EXPECT_EQ(picker->calendar()->selectedDate().toString(Qt::ISODate), expected);
        EXPECT_EQ(highlightedDate(picker->calendar()).toString(Qt::ISODate), expected)
            << "the black cell is another day";

        picker->okButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen->has_value(); }, workTimeoutMs));
        ASSERT_TRUE(chosen->value().has_value());
        EXPECT_EQ(chosen->value()->toString(Qt::ISODate), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , DatePickerLocaleTest,
    ::testing::Values(LocaleCase{"SundayFirstEverywhere", unitedStates, unitedStates},
                      LocaleCase{"SundayFirstAppInAMondayFirstWindow", unitedStates, germany},
                      LocaleCase{"MondayFirstAppInASundayFirstWindow", germany, unitedStates},
                      LocaleCase{"MondayFirstEverywhere", germany, germany}),
    [](const auto &info) { return std::string(info.param.name); });

// The cell of `date` in the calendar's grid, in the month it shows.
QModelIndex cellOf(const QCalendarWidget *calendar, const QDate &date)
{
    const auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            bool isDay = false;
            const int day = cell.data(Qt::DisplayRole).toInt(&isDay);
            // Days of the months beside it stand in the first and the last rows.
            const bool besideBefore = row <= 1 && day > 7;
            const bool besideAfter = row >= 4 && day < 15;
            if (isDay && day == date.day() && !besideBefore && !besideAfter)
                return cell;
        }
    }
    return {};
}

// The pixels along the inside of `cell`'s edges that are not the calendar's
// white: a cell drawn with no mark has none.
int markedEdgePixels(const QCalendarWidget *calendar, const QModelIndex &cell)
{
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    const QImage drawn = view->viewport()->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const QRect box = view->visualRect(cell);
    int marked = 0;
    for (int inset = 0; inset < 3; ++inset) {
        const QRect ring = box.adjusted(inset, inset, -inset, -inset);
        QList<QPoint> edge;
        for (int x = ring.left(); x <= ring.right(); ++x)
            edge << QPoint(x, ring.top()) << QPoint(x, ring.bottom());
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            edge << QPoint(ring.left(), y) << QPoint(ring.right(), y);
        for (const QPoint &point : edge)
            marked += drawn.pixelColor((QPointF(point) * ratio).toPoint()) != QColor(Qt::white);
    }
    return marked;
}

// Paging leaves the keyboard's current cell on the same day number of the
// new month; nothing may mark it there, while the selected day keeps its
// mark when the doctor pages back to it.
TEST(DatePickerPagingTest, OnlyTheSelectedDayIsMarkedAfterPaging)
{
    TestWindow window(QSize(1280, 820));
    (void)window.navigator->push(new PageRoute(new QWidget));
    const QDate selected(2026, 12, 17);
    QCoro::Task<std::optional<QDate>> picking =
        DatePickerDialog::pick(window.navigator, selected, QDate(2000, 1, 1), QDate(2101, 1, 1));
    auto *picker = qobject_cast<DatePickerDialog *>(window.navigator->topRoute()->screen());
    ASSERT_NE(picker, nullptr);
    QCalendarWidget *calendar = picker->calendar();
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, workTimeoutMs)) << "the picker opens on its grid";
    ASSERT_GT(markedEdgePixels(calendar, cellOf(calendar, selected)), 0) << "the selected day is marked";

    auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(next, nullptr);
    next->click();
    ASSERT_EQ(calendar->monthShown(), 1);
    QCoreApplication::processEvents();
    const QDate sameDayNumber(2027, 1, 17);
    EXPECT_EQ(markedEdgePixels(calendar, cellOf(calendar, sameDayNumber)), 0)
        << "the 17th of the next month looks chosen";
    EXPECT_EQ(markedEdgePixels(calendar, cellOf(calendar, QDate(2027, 1, 18))), 0);
    EXPECT_EQ(calendar->selectedDate(), selected);

    auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"));
    previous->click();
    QCoreApplication::processEvents();
    EXPECT_GT(markedEdgePixels(calendar, cellOf(calendar, selected)), 0) << "the selected day keeps its mark";
    picker->cancelButton()->click();
}

} // namespace
