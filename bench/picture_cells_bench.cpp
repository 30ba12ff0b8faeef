// A spreadsheet of picture cells on the device backend, opened in the
// spreadsheet editor page (offscreen, 1280 x 820):
//
//   picture_cells_bench page <app data folder>
//       opens <app data folder>/vandro/42/42/Pictures/data.csv, whose cells
//       are "file://" references to camera photos, and waits until every
//       cell in sight shows its thumbnail, first at the top, then after
//       scrolling to the middle and to the end. Prints visible_ms (from the
//       first painted grid to the thumbnails at the top), scrolled_worst_ms,
//       visible_cells, worst_stall_ms (the longest the event loop went
//       without turning, from the first painted grid to the last
//       thumbnail), opening_stall_ms (the same while the page opened and
//       read the sheet) and peak_rss_kb.
//
// The exit code is 1 when the sheet did not open or a thumbnail did not
// come within a minute.

#include "bench_support.h"
#include "controller/sheet_document.h"
#include "framework/app_scope.h"
#include "framework/app_theme.h"
#include "framework/page_route.h"
#include "model/sheet/sheet_model.h"
#include "support/run_task.h"
#include "support/test_window.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/sheet_picture_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using BenchSupport::peakRssKib;

namespace {

constexpr int tickMs = 2;
constexpr int timeoutMs = 60000;

// The longest gap between two turns of the event loop while it runs.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worstNs = std::max(m_worstNs, now - m_lastNs - qint64(tickMs) * 1000000);
            m_lastNs = now;
        });
        m_clock.start();
        m_timer.start();
    }

    double worstMs() const { return m_worstNs / 1e6; }
    void reset()
    {
        m_worstNs = 0;
        m_lastNs = m_clock.nsecsElapsed();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
};

// Every picture cell in sight has its thumbnail, or cannot have one.
bool visibleThumbnailsReady(SheetGrid *grid, const SheetModel &sheet, int *count)
{
    SheetPictureLoader &loader = SheetPictureLoader::shared();
    const QRect shown = grid->viewport()->rect();
    const int firstRow = std::max(0, grid->rowAt(shown.top()));
    const int lastRow = grid->rowAt(shown.bottom()) < 0 ? sheet.rowCount() - 1 : grid->rowAt(shown.bottom());
    const int lastColumn = grid->columnAt(shown.right()) < 0 ? sheet.columnCount() - 1
                                                             : std::min(grid->columnAt(shown.right()), sheet.columnCount() - 1);
    int cells = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = std::max(0, grid->columnAt(shown.left())); column <= lastColumn; ++column) {
            if (sheet.column(column).type != ColumnType::image || sheet.text(row, column).isEmpty())
                continue;
            ++cells;
            if (loader.thumbnailState(sheet.text(row, column)) == SheetPictureLoader::State::loading)
                return false;
        }
    }
    *count = cells;
    return true;
}

int page(const QString &appData)
{
    BenchSupport::useDoctorPreferences();
    BenchSupport::BenchDrive wired(BenchSupport::unusedOrigin, BenchSupport::unusedOrigin, BenchSupport::unusedOrigin,
                                   appData);
    DriveProvider *drive = &wired.drive;
    drive->setBackend(StorageBackend::device);
    runTask(drive->initDeviceRoot(42));
    AppScope scope;
    scope.provideUnowned<DriveProvider>([drive] { return drive; });
    TestWindow window(QSize(1280, 820));
    StallWatch stalls;

    auto *editor = new DesktopExcelViewer(QStringLiteral("Pictures"), QStringLiteral("42/Pictures"),
                                          nlohmann::ordered_json::array());
    (void)window.navigator->push(new PageRoute(editor));
    SheetGrid *grid = editor->grid();
    if (!QTest::qWaitFor([&] { return editor->document().loadState() == SheetDocument::LoadState::Loaded &&
                                      editor->shownArea() == grid && grid->isVisible(); },
                         timeoutMs)) {
        std::fprintf(stderr, "picture_cells_bench: the sheet did not open\n");
        return 1;
    }
    const SheetModel &sheet = editor->model();
    const double openingStall = stalls.worstMs();
    stalls.reset();
    QElapsedTimer clock;
    clock.start();
    int visible = 0;
    const auto waitForThumbnails = [&](double *ms) {
        clock.restart();
        while (!visibleThumbnailsReady(grid, sheet, &visible)) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(tickMs);
        }
        // Until the grid has painted them.
        QTest::qWait(0);
        *ms = clock.nsecsElapsed() / 1e6;
        return true;
    };

    double visibleMs = 0;
    if (!waitForThumbnails(&visibleMs)) {
        std::fprintf(stderr, "picture_cells_bench: thumbnails did not come\n");
        return 1;
    }
    const int visibleAtTop = visible;
    double scrolledWorst = 0;
    QScrollBar *bar = grid->verticalScrollBar();
    for (const int position : {bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(position);
        double ms = 0;
        if (!waitForThumbnails(&ms)) {
            std::fprintf(stderr, "picture_cells_bench: thumbnails did not come after scrolling\n");
            return 1;
        }
        scrolledWorst = std::max(scrolledWorst, ms);
    }
    std::printf("visible_ms=%.1f\nscrolled_worst_ms=%.1f\nvisible_cells=%d\nworst_stall_ms=%.1f\n"
                "opening_stall_ms=%.1f\npeak_rss_kb=%ld\n",
                visibleMs, scrolledWorst, visibleAtTop, stalls.worstMs(), openingStall, peakRssKib());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || QByteArray(argv[1]) != "page") {
        std::fprintf(stderr, "usage: picture_cells_bench page <app data folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    AppTheme::apply(app);
    return page(app.arguments()[2]);
}
