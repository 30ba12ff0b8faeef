/*
 * Checks the background tasks panel and its job rows: byte formatting, the summary and empty
 * states, retry, live progress, the styling of each row state and three ways of closing. The panel
 * tests push a plain page and then the panel route onto a shown test window. The fixture's manager
 * is provided to the app scope, so the panel reads the same jobs the test queues. Widgets are
 * found by object name, so renaming an object name in the view breaks these lookups. Where the
 * panel redraws later rather than at once, assertions poll through redrawn before reading text.
 */
#include "copyjobs/copy_jobs_fixture.h"
#include "support/test_window.h"

#include "framework/app_scope.h"
#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "view/tasks/task_item_widget.h"
#include "view/tasks/task_stat_badge.h"
#include "view/tasks/tasks_panel_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/tasks/task_icon_label.h"
#include "widgets/tasks/task_panel_palette.h"
#include "widgets/tasks/task_progress_bar.h"
#include "widgets/tasks/task_progress_ring.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

namespace {

// One expected rendering of a byte count. The cases sit on both sides of each 1024 boundary.
struct BytesCase {
    qint64 bytes;
    const char *text;
};

// Makes gtest print only the byte count for a failing case instead of dumping the struct's raw
// bytes.
void PrintTo(const BytesCase &c, std::ostream *os)
{
    *os << c.bytes;
}

class FormatBytesTest : public ::testing::TestWithParam<BytesCase> {
};

TEST_P(FormatBytesTest, WritesTheCountInTheLargestUnitBelowIt)
{
    // _formatBytes is called without a panel, so it is static on the dialog. Below 1024 it writes
    // whole bytes, KB and MB with one decimal, and GB with two. For example, 5905580032 /
    // 1073741824 = 5.5 gives "5.50 GB".
    EXPECT_EQ(TasksPanelDialog::_formatBytes(GetParam().bytes), GetParam().text);
}

// The unit changes only at the exact power of 1024. 1048575 / 1024 is 1023.999, which rounds to
// "1024.0 KB" rather than moving to MB, and 1073741823 likewise stays "1024.0 MB". The name
// generator turns each byte count into the test name.
INSTANTIATE_TEST_SUITE_P(TasksPanel, FormatBytesTest,
                         ::testing::Values(BytesCase{0, "0 B"}, BytesCase{1023, "1023 B"}, BytesCase{1024, "1.0 KB"},
                                           BytesCase{1048575, "1024.0 KB"}, BytesCase{1048576, "1.0 MB"},
                                           BytesCase{1572864, "1.5 MB"}, BytesCase{1073741823, "1024.0 MB"},
                                           BytesCase{1073741824, "1.00 GB"}, BytesCase{5905580032, "5.50 GB"}),
                         [](const auto &info) { return std::to_string(info.param.bytes); });

// A shown window with the panel open over a page, the manager in the scope.
class TasksPanelTest : public CopyJobsFixture {
public:
    // The manager is handed to the scope unowned, as a pointer to the fixture's own member. The
    // plain page pushed first means the panel opens over it, and closing the panel leaves a depth
    // of 1.
    TasksPanelTest()
    {
        scope.provideUnowned<BackgroundTaskManager>([this] { return &manager; });
        (void)window.navigator->push(new PageRoute(new QWidget));
    }

    // Takes the screen from the route before pushing it, so tests can reach the panel's widgets.
    // The push's awaitable is kept in shown so the close tests can wait until the route has ended.
    TasksPanelDialog *open()
    {
        auto *route = TasksPanelDialog::route();
        panel = qobject_cast<TasksPanelDialog *>(route->screen());
        shown.emplace(window.navigator->push(route));
        return panel;
    }

    // Looks up a panel child by object name and records a non-fatal failure that names it when
    // absent. The caller still receives nullptr in that case.
    template<class T>
    T *part(const char *name) const
    {
        auto *found = panel->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString textOf(const char *name) const { return part<QLabel>(name)->text(); }
    // Returns the rows in the order findChildren yields them, which need not match the job order.
    // Tests that need one particular row pick it by source path.
    QList<TaskItemWidget *> rows() const { return panel->findChildren<TaskItemWidget *>(); }
    // Waits for the panel's deferred redraw.
    bool redrawn(const std::function<bool()> &shows) { return QTest::qWaitFor(shows, 5000); }

    AppScope scope;
    TestWindow window{QSize(900, 700)};
    TasksPanelDialog *panel = nullptr;
    // Empty until open() runs. The close tests wait on it to learn that the panel route has
    // finished.
    std::optional<Awaited> shown;
};

// Also pins the panel's fixed 520 by 550 size and its exact English strings, so a wording change
// in the dialog must be mirrored here.
TEST_F(TasksPanelTest, WithoutJobsItSaysNoTasksAndOffersNoClearing)
{
    open();
    EXPECT_EQ(panel->size(), QSize(520, 550));
    EXPECT_EQ(textOf("title"), "Background Tasks");
    EXPECT_FALSE(part<QWidget>("summary")->isVisible());
    EXPECT_TRUE(part<QWidget>("emptyList")->isVisible());
    EXPECT_EQ(textOf("emptyTitle"), "No tasks");
    EXPECT_EQ(textOf("emptyHint"), "Upload or download files to see tasks here");
    EXPECT_EQ(textOf("totalText"), "0 total tasks");
    EXPECT_FALSE(part<QPushButton>("clearCompleted")->isVisible());
    EXPECT_TRUE(part<QPushButton>("closeButton")->isVisible());
}

// One upload succeeds, and one names a file that was never written, so after settling there is one
// completed and one failed job. The overall bar still reads 100%, because the failed job counts as
// finished rather than active.
TEST_F(TasksPanelTest, FinishedJobsShowAFullSummaryAndClearingRemovesFailedOnesToo)
{
    const QString good = write("in/good.txt", "fine");
    const QString missing = path("in/gone.txt");
    manager.addUploadTasks(path("out"), {good, missing});
    ASSERT_TRUE(settle());
    open();

    EXPECT_TRUE(part<QWidget>("summary")->isVisible());
    EXPECT_EQ(textOf("overallText"), "100% complete");
    EXPECT_EQ(part<TaskProgressBar>("overallBar")->value(), 1.0);
    // Joins a badge's count and label so both are compared in one string.
    const auto badge = [this](const char *name) {
        const TaskStatBadge *b = part<TaskStatBadge>(name);
        return b->countText() + " " + b->labelText();
    };
    EXPECT_EQ(badge("activeBadge"), "0 Active");
    EXPECT_EQ(badge("doneBadge"), "1 Done");
    EXPECT_EQ(badge("failedBadge"), "1 Failed");
    EXPECT_EQ(textOf("totalText"), "2 total tasks");
    EXPECT_TRUE(part<QPushButton>("clearCompleted")->isVisible());

    const QList<TaskItemWidget *> shownRows = rows();
    ASSERT_EQ(shownRows.size(), 2);
    // Row order is not fixed, so the failed row is chosen by comparing its source path with the
    // missing file.
    const TaskItemWidget *failedRow = shownRows[0]->task().sourcePath == missing ? shownRows[0] : shownRows[1];
    EXPECT_EQ(failedRow->findChild<QLabel *>("status")->text(), "Failed");
    // The error text is the manager's Exception-prefixed message with the full path of the missing
    // file.
    EXPECT_EQ(failedRow->findChild<ElidedLabel *>("error")->text(), "Exception: Source file not found: " + missing);
    EXPECT_TRUE(failedRow->findChild<QToolButton *>("retry")->isVisible());

    // Clearing removes the failed job as well as the completed one, which the empty manager
    // confirms. The panel redraws later, so the test waits for the total to reach 0 before
    // checking the empty state.
    QTest::mouseClick(part<QPushButton>("clearCompleted"), Qt::LeftButton);
    ASSERT_TRUE(redrawn([&] { return textOf("totalText") == "0 total tasks"; }));
    EXPECT_TRUE(manager.tasks().isEmpty());
    EXPECT_TRUE(part<QWidget>("emptyList")->isVisible());
    EXPECT_FALSE(part<QWidget>("summary")->isVisible());
    EXPECT_FALSE(part<QPushButton>("clearCompleted")->isVisible());
}

// The source does not exist when the download first runs, so the job fails. The file is written
// before retry is clicked, so only the requeued attempt can find it and copy its contents.
TEST_F(TasksPanelTest, TheRetryButtonQueuesTheFailedJobAgain)
{
    const QString source = path("in/late.pdf");
    manager.addDownloadTasks(path("out"), {source});
    ASSERT_TRUE(settle());
    open();
    ASSERT_EQ(rows().size(), 1);
    write("in/late.pdf", "arrived");

    QTest::mouseClick(rows().first()->findChild<QToolButton *>("retry"), Qt::LeftButton);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(redrawn([&] { return rows().first()->findChild<QLabel *>("status")->text() == "Completed"; }));
    EXPECT_EQ(read(path("out/late.pdf")), "arrived");
    // Once the job has completed, its row hides the retry button again.
    EXPECT_FALSE(rows().first()->findChild<QToolButton *>("retry")->isVisible());
}

// Both jobs are held at the gate before copying, so the panel sees them running with nothing
// moved. The 1572864-byte file shows "0 B / 1.5 MB", while the folder job shows a percentage but
// no byte line.
TEST_F(TasksPanelTest, RunningJobsShowTheirPercentageAndFileJobsTheirBytes)
{
    const QString file = write("in/big.bin", randomBytes(1572864));
    const QString folderFile = write("in/folder/only.txt", "x");
    gate.hold(file);
    gate.hold(folderFile);
    manager.addUploadTasks(path("out"), {file, path("in/folder")});
    // Waits until both held jobs have reached the gate, so neither has finished before the panel
    // opens.
    ASSERT_TRUE(waitForGate(2));
    open();

    // Finds the row for a source path. The explicit nullptr cast gives the lambda's two return
    // statements one type.
    const auto rowOf = [this](const QString &source) {
        for (TaskItemWidget *row : rows()) {
            if (row->task().sourcePath == source)
                return row;
        }
        return static_cast<TaskItemWidget *>(nullptr);
    };
    // The bytes label may not be visible on the first layout, so the test polls until the file's
    // row shows it.
    ASSERT_TRUE(redrawn([&] {
        TaskItemWidget *row = rowOf(file);
        return row && row->findChild<QLabel *>("bytes")->isVisible();
    }));
    const TaskItemWidget *fileRow = rowOf(file);
    EXPECT_EQ(fileRow->findChild<QLabel *>("status")->text(), "Transferring...");
    EXPECT_EQ(fileRow->findChild<QLabel *>("percent")->text(), "0%");
    EXPECT_EQ(fileRow->findChild<QLabel *>("bytes")->text(), "0 B / 1.5 MB");
    EXPECT_TRUE(fileRow->findChild<TaskProgressRing *>("ring")->isVisible());

    const TaskItemWidget *folderRow = rowOf(path("in/folder"));
    ASSERT_NE(folderRow, nullptr);
    EXPECT_TRUE(folderRow->findChild<QLabel *>("percent")->isVisible());
    EXPECT_FALSE(folderRow->findChild<QLabel *>("bytes")->isVisible()) << "a folder job counts no bytes";
    // With two jobs active and nothing finished, overall progress is 0% and there is nothing to
    // clear.
    EXPECT_EQ(textOf("overallText"), "0% complete");
    EXPECT_EQ(part<TaskStatBadge>("activeBadge")->countText(), "2");
    EXPECT_FALSE(part<QPushButton>("clearCompleted")->isVisible());
}

// How a row shows each state of its job.
struct RowCase {
    const char *name;
    TaskStatus status;
    const char *statusText;
    QColor color;
    const char *statusIcon;
    // Set only for the running state. The row then hides its status icon, which the test checks as
    // the inverse of this flag.
    bool ring;
    bool retry;
    // Whether the linear progress bar named bar is visible.
    bool progressPart;
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class TaskRowTest : public ::testing::TestWithParam<RowCase> {
};

TEST_P(TaskRowTest, ShowsTheStateInItsColour)
{
    const RowCase &c = GetParam();
    // The task is built directly and its fields are overwritten, so the row shows a fixed state
    // with no copy running.
    BackgroundTask task = BackgroundTask::create(TaskType::download, "/in/scan.pdf", "/out", 1);
    task.status = c.status;
    // Only a failed task carries an error text, so the visibility of errorBox is checked against
    // the failed state alone.
    task.error = c.status == TaskStatus::failed ? std::optional<QString>("Exception: disk full") : std::nullopt;
    TaskItemWidget row(task);
    // Sized to 470 pixels wide at its preferred height, then shown. isVisible stays false for
    // widgets that were never shown.
    row.resize(470, row.sizeHint().height());
    row.show();

    const auto *status = row.findChild<QLabel *>("status");
    EXPECT_EQ(status->text(), c.statusText);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), c.color);
    // The name label shows only the file's base name, without its folder.
    EXPECT_EQ(row.findChild<ElidedLabel *>("name")->text(), "scan.pdf");
    const auto *icon = row.findChild<TaskIconLabel *>("statusIcon");
    EXPECT_EQ(icon->isVisible(), !c.ring);
    EXPECT_EQ(icon->iconName(), c.statusIcon);
    EXPECT_EQ(icon->color(), c.color);
    EXPECT_EQ(row.findChild<TaskProgressRing *>("ring")->isVisible(), c.ring);
    EXPECT_EQ(row.findChild<QToolButton *>("retry")->isVisible(), c.retry);
    EXPECT_EQ(row.findChild<QWidget *>("bar")->isVisible(), c.progressPart);
    EXPECT_EQ(row.findChild<QWidget *>("errorBox")->isVisible(), c.status == TaskStatus::failed);
    // Comparing rgb() ignores alpha. Only the in-progress row takes the indigo border.
    EXPECT_EQ(row.borderColor().rgb() == TaskPanelPalette::indigo.rgb(), c.status == TaskStatus::inProgress);
}

// Each state uses one colour for both its status text and its icon. The in-progress row replaces
// the icon with the ring and shows the bar; only the failed row offers retry.
INSTANTIATE_TEST_SUITE_P(
    TasksPanel, TaskRowTest,
    ::testing::Values(RowCase{"Pending", TaskStatus::pending, "Waiting...", QColor(0xF59E0B), "clock", false, false, false},
                      RowCase{"InProgress", TaskStatus::inProgress, "Transferring...", QColor(0x6366F1), "sync", true,
                              false, true},
                      RowCase{"Completed", TaskStatus::completed, "Completed", QColor(0x22C55E), "check_circle", false,
                              false, false},
                      RowCase{"Failed", TaskStatus::failed, "Failed", QColor(0xEF4444), "error", false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskRow, ARunningFileCopyShowsItsBytesAndALongNameIsCut)
{
    BackgroundTask task = BackgroundTask::create(TaskType::upload, "/in/" + QString(200, 'n') + ".pdf", "/out", 1);
    task.status = TaskStatus::inProgress;
    task.totalBytes = 1572864;
    task.transferredBytes = 786432;
    // Set to match the byte counts, so the percent label, the bar and the ring all show one half.
    task.progress = 0.5;
    TaskItemWidget row(task);
    row.resize(470, row.sizeHint().height());
    row.show();

    EXPECT_EQ(row.findChild<QLabel *>("percent")->text(), "50%");
    EXPECT_EQ(row.findChild<QLabel *>("bytes")->text(), "768.0 KB / 1.5 MB");
    EXPECT_EQ(row.findChild<TaskProgressBar *>("bar")->value(), 0.5);
    EXPECT_EQ(row.findChild<TaskProgressRing *>("ring")->value(), 0.5);
    const QStringList nameLines = row.findChild<ElidedLabel *>("name")->shownLines();
    ASSERT_EQ(nameLines.size(), 1);
    // QChar(0x2026) is the horizontal ellipsis character.
    EXPECT_TRUE(nameLines.first().endsWith(QChar(0x2026))) << nameLines.first().toStdString();
}

// A named way of closing the panel, run against the live fixture.
struct CloseCase {
    const char *name;
    // Closes the open panel of `test`.
    std::function<void(TasksPanelTest &)> close;
};

void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.name;
}

// Inherits the panel fixture so each closing action can reach part() and the window.
class TasksPanelCloseTest : public TasksPanelTest, public ::testing::WithParamInterface<CloseCase> {
};

// A held upload keeps one job active while the panel closes. The test then checks that the route
// was popped back to the page and that the copy still finishes once released.
TEST_P(TasksPanelCloseTest, ClosesWithoutTouchingTheJobs)
{
    const QString file = write("in/held.bin", randomBytes(100000));
    gate.hold(file);
    manager.addUploadTasks(path("out"), {file});
    open();
    ASSERT_TRUE(redrawn([&] { return rows().size() == 1; }));

    GetParam().close(*this);
    // shown completes when the panel's route ends, whichever of the three actions closed it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->done(); }, 5000));
    // Depth 1 means only the page pushed in the fixture constructor remains.
    EXPECT_EQ(window.navigator->depth(), 1);
    EXPECT_EQ(manager.activeCount(), 1) << "the copy goes on";
    // The file is released only after the close checks, so the job is still active while the panel
    // goes away.
    gate.release(file);
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager.completedTasks().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    TasksPanel, TasksPanelCloseTest,
    ::testing::Values(CloseCase{"CloseButton",
                                [](TasksPanelTest &t) {
                                    QTest::mouseClick(t.part<QPushButton>("closeButton"), Qt::LeftButton);
                                }},
                      CloseCase{"HeaderCross",
                                [](TasksPanelTest &t) {
                                    QTest::mouseClick(t.part<QToolButton>("headerClose"), Qt::LeftButton);
                                }},
                      CloseCase{"TapOutside", [](TasksPanelTest &t) { t.window.click(QPoint(10, 10)); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
