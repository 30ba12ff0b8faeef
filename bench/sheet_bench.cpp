// Opening, editing and saving a big spreadsheet on the device backend, as
// the spreadsheet editor does it. One figure per line:
//
//   sheet_bench make <file>
//       writes a data.csv of 100,000 rows by 10 columns (texts with commas,
//       quotes and spaces, numbers, dates and a picture column)
//   sheet_bench vandro <app data folder>
//       opens <app data folder>/vandro/42/42/Sheet/data.csv through the
//       sheet document (read, decode, parse, fill the model), changes the
//       cell of row 90,000, column 3, and saves the whole sheet back;
//       prints open_ms, edit_ms, save_ms, rows, peak_rss_kb and
//       baseline_rss_kb (before the open)
//   sheet_bench page <app data folder>
//       opens the same file in the spreadsheet editor page, in a window of
//       1280 x 820, then types 30 keys into the cell of row 90,000,
//       column 3, 50 ms apart; prints first_paint_ms (from opening the page
//       to the end of the grid's first paint of the read sheet),
//       keystroke_worst_ms and keystroke_median_ms (from each key press to
//       the end of the grid's next paint) and peak_rss_kb
//
// The exit code is 1 when the open, the save or the typing failed.

#include "bench_support.h"
#include "controller/sheet_document.h"
#include "framework/app_scope.h"
#include "framework/app_theme.h"
#include "framework/page_route.h"
#include "model/sheet/sheet_csv.h"
#include "model/sheet/sheet_model.h"
#include "support/run_task.h"
#include "support/test_window.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/single_line_edit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

using BenchSupport::peakRssKib;

namespace {

constexpr int rowCount = 100000;
constexpr int editedRow = 90000;
constexpr int editedColumn = 3;
constexpr int typingGapMs = 50;
const QString typedText = QStringLiteral("7.5 mg twice a day after meals");

long currentRssKib()
{
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

SheetContent benchSheet()
{
    SheetContent sheet;
    sheet.columns = {{"Patient", ColumnType::text},  {"Visit", ColumnType::text},   {"Notes", ColumnType::text},
                     {"Dose, mg", ColumnType::text}, {"Ward", ColumnType::text},    {"Doctor", ColumnType::text},
                     {"Code", ColumnType::text},     {"Result", ColumnType::text},  {"Follow-up", ColumnType::text},
                     {"Photo", ColumnType::image}};
    static const char *const notes[] = {"stable", "fever, cough", "said \"better\" today", "  follow up  ",
                                        "no change"};
    sheet.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        sheet.rows.append({QStringLiteral("Patient %1").arg(r), QStringLiteral("%1/%2/2024").arg(1 + r % 28).arg(1 + r % 12),
                           QString::fromUtf8(notes[r % 5]), QString::number(5 * (r % 40)),
                           QStringLiteral("Ward %1").arg(QChar(u'A' + r % 6)), QStringLiteral("Dr. Müller"),
                           QStringLiteral("ICD-%1").arg(100 + r % 900), r % 3 ? QStringLiteral("negative") : QString(),
                           r % 7 ? QString() : QStringLiteral("in 2 weeks"),
                           r % 10 ? QString()
                                  : QStringLiteral("file:///home/doctor/vandro/42/42/Sheet/images/img_17096%1.jpg").arg(r)});
    }
    return sheet;
}

int make(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(SheetCsv::_generateCSV(benchSheet()).toUtf8()) < 0 || !out.commit())
        return 1;
    std::printf("bytes=%lld\n", static_cast<long long>(QFileInfo(file).size()));
    return 0;
}

// The provider on the device backend, with doctor 42's folder made.
void useDevice(DriveProvider &drive)
{
    drive.setBackend(StorageBackend::device);
    runTask(drive.initDeviceRoot(42));
}

int vandro(const QString &appData)
{
    BenchSupport::useDoctorPreferences();
    BenchSupport::BenchDrive wired(BenchSupport::unusedOrigin, BenchSupport::unusedOrigin, BenchSupport::unusedOrigin,
                                   appData);
    DriveProvider &drive = wired.drive;
    useDevice(drive);
    const long baseline = currentRssKib();

    SheetDocument document(drive, QStringLiteral("42/Sheet"), std::nullopt);
    QElapsedTimer timer;
    timer.start();
    runTask(document._loadExistingData());
    const qint64 openMs = timer.elapsed();
    if (document.loadState() != SheetDocument::LoadState::Loaded) {
        std::fprintf(stderr, "sheet_bench: the sheet did not open\n");
        return 1;
    }

    timer.restart();
    SheetModel &model = document.model();
    model.setData(model.index(editedRow, editedColumn), QStringLiteral("7.5"));
    const qint64 editMs = timer.elapsed();

    timer.restart();
    const SheetDocument::SaveResult saved = runTask(document.save());
    const qint64 saveMs = timer.elapsed();
    if (!saved.saved) {
        std::fprintf(stderr, "sheet_bench: %s\n", qPrintable(saved.message));
        return 1;
    }
    std::printf("open_ms=%lld\nedit_ms=%lld\nsave_ms=%lld\nrows=%d\npeak_rss_kb=%ld\nbaseline_rss_kb=%ld\n",
                static_cast<long long>(openMs), static_cast<long long>(editMs), static_cast<long long>(saveMs),
                model.rowCount(), peakRssKib(), baseline);
    return 0;
}

// Times the paints of the grid's viewport from the moment it is armed. The
// grid paints inside the filter (the event is passed on to it from here),
// so the time noted is the end of the paint.
class ViewportPaints : public QObject {
public:
    explicit ViewportPaints(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }

    // From now on, the first paint while `counts` holds ends the wait.
    void arm(std::function<bool()> counts = [] { return true; })
    {
        m_counts = std::move(counts);
        m_endMs.reset();
        m_clock.start();
    }

    // The milliseconds from arm() to the end of the paint that counted,
    // running the event loop until it comes; nothing after `timeoutMs`.
    std::optional<double> wait(int timeoutMs)
    {
        if (!m_endMs) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        m_counts = nullptr;
        return m_endMs;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_viewport || event->type() != QEvent::Paint || m_passing || !m_counts || m_endMs ||
            !m_counts())
            return false;
        m_passing = true;
        QCoreApplication::sendEvent(watched, event);
        m_passing = false;
        m_endMs = m_clock.nsecsElapsed() / 1e6;
        if (m_loop)
            m_loop->quit();
        return true;
    }

private:
    QWidget *m_viewport;
    std::function<bool()> m_counts;
    std::optional<double> m_endMs;
    QElapsedTimer m_clock;
    QEventLoop *m_loop = nullptr;
    bool m_passing = false;
};

int page(const QString &appData)
{
    BenchSupport::useDoctorPreferences();
    BenchSupport::BenchDrive wired(BenchSupport::unusedOrigin, BenchSupport::unusedOrigin, BenchSupport::unusedOrigin,
                                   appData);
    DriveProvider *drive = &wired.drive;
    useDevice(*drive);
    AppScope scope;
    scope.provideUnowned<DriveProvider>([drive] { return drive; });
    TestWindow window(QSize(1280, 820));

    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto *editor = new DesktopExcelViewer(QStringLiteral("Sheet"), QStringLiteral("42/Sheet"),
                                          nlohmann::ordered_json::array());
    SheetGrid *grid = editor->grid();
    ViewportPaints paints(grid->viewport());
    paints.arm([editor] {
        return editor->document().loadState() == SheetDocument::LoadState::Loaded &&
               editor->shownArea() == editor->grid();
    });
    const double armedMs = sinceOpen.nsecsElapsed() / 1e6;
    (void)window.navigator->push(new PageRoute(editor));
    const std::optional<double> firstPaint = paints.wait(120000);
    if (!firstPaint) {
        std::fprintf(stderr, "sheet_bench: the editor never painted the sheet\n");
        return 1;
    }

    const QModelIndex cell = grid->gridIndex(editedRow, editedColumn);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    SingleLineEdit *field = nullptr;
    if (!QTest::qWaitFor([&] { return (field = grid->viewport()->findChild<SingleLineEdit *>()) && field->isVisible(); },
                         5000)) {
        std::fprintf(stderr, "sheet_bench: the cell's field did not open\n");
        return 1;
    }
    field->end(false);
    const QString before = field->text();
    QTest::qWait(200);

    std::vector<double> keys;
    for (const QChar key : typedText) {
        paints.arm();
        QTest::keyClick(field, key.toLatin1());
        const std::optional<double> painted = paints.wait(5000);
        if (!painted) {
            std::fprintf(stderr, "sheet_bench: no paint after a key\n");
            return 1;
        }
        keys.push_back(*painted);
        QTest::qWait(typingGapMs);
    }
    const SheetModel &sheet = editor->model();
    if (sheet.data(sheet.index(editedRow, editedColumn), Qt::EditRole).toString() != before + typedText) {
        std::fprintf(stderr, "sheet_bench: the typed text did not reach the sheet\n");
        return 1;
    }
    std::sort(keys.begin(), keys.end());
    std::printf("first_paint_ms=%.1f\nkeystroke_worst_ms=%.2f\nkeystroke_median_ms=%.2f\nkeys=%zu\npeak_rss_kb=%ld\n",
                armedMs + *firstPaint, keys.back(), keys[keys.size() / 2], keys.size(), peakRssKib());
    return 0;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: sheet_bench make <file> | sheet_bench vandro <app data folder> | "
                 "sheet_bench page <app data folder>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    const QByteArray mode = argv[1];
    if (mode == "page") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        QApplication app(argc, argv);
        AppTheme::apply(app);
        return page(app.arguments()[2]);
    }
    QCoreApplication app(argc, argv);
    if (mode == "make")
        return make(app.arguments()[2]);
    if (mode == "vandro")
        return vandro(app.arguments()[2]);
    return usage();
}
