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
//
// The exit code is 1 when the open or the save failed.

#include "bench_support.h"
#include "controller/sheet_document.h"
#include "model/sheet/sheet_csv.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <fstream>

using BenchSupport::peakRssKib;

namespace {

constexpr int rowCount = 100000;
constexpr int editedRow = 90000;
constexpr int editedColumn = 3;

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

int vandro(const QString &appData)
{
    BenchSupport::useDoctorPreferences();
    BenchSupport::BenchDrive wired(BenchSupport::unusedOrigin, BenchSupport::unusedOrigin, BenchSupport::unusedOrigin,
                                   appData);
    DriveProvider &drive = wired.drive;
    drive.setBackend(StorageBackend::device);
    runTask(drive.initDeviceRoot(42));
    const long baseline = currentRssKib();

    SheetDocument document(drive, QStringLiteral("42/Sheet"), std::nullopt);
    QElapsedTimer timer;
    timer.start();
    runTask(document.load());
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"make")
        return make(args[2]);
    if (args.size() == 3 && args[1] == u"vandro")
        return vandro(args[2]);
    std::fprintf(stderr, "usage: sheet_bench make <file> | sheet_bench vandro <app data folder>\n");
    return 2;
}
