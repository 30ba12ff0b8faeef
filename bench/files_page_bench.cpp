// The folder files page offscreen over a device folder of 10,000 files, a
// tenth of them camera-size JPEGs (12 MP, one picture hard-linked under
// every name, so each is decoded on its own): the time from the listing's
// answer (stored in DriveProvider) to the first painted rows, the worst
// stall of the event loop (the lateness of a 16 ms timer) while the first
// screen's previews arrive and while the list scrolls to its end, and the
// peak memory after the seed, after the first screen and at the end (flat:
// previews are made and kept small, never at full size).
#include "bench_support.h"
#include "framework/page_route.h"
#include "support/home_services.h"
#include "support/test_window.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/file_list_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int fileCount = 10000;
constexpr int pictureEvery = 10;
constexpr int frameMs = 16;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString record(const HomeServices &services)
{
    return QString::number(services.doctorId) + QStringLiteral("/Anna");
}

QString folder(const HomeServices &services)
{
    return record(services) + QStringLiteral("/Scans");
}

// A 4000 x 3000 photo-like picture: a gradient with some shapes.
QImage cameraPicture()
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(0x1E, 0x29, 0x3B));
    gradient.setColorAt(1, QColor(0xE2, 0xE8, 0xF0));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 200; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
        painter.drawEllipse(QPoint((i * 733) % 4000, (i * 491) % 3000), 40 + i % 90, 30 + i % 70);
    }
    return picture;
}

// The camera picture, written by a child process before anything else runs,
// so its 48 MB of pixels never count in this process's peak memory.
QString cameraPicturePath;

bool writeCameraPicture(const QString &path)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        std::_Exit(cameraPicture().save(path, "JPEG", 90) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void seed(HomeServices &services)
{
    const QString directory = services.localPath(folder(services));
    QDir().mkpath(directory);
    const QByteArray linkSource = QFile::encodeName(cameraPicturePath);
    for (int i = 0; i < fileCount; ++i) {
        const bool isPicture = i % pictureEvery == 0;
        const QString name = QStringLiteral("File %1.%2").arg(100000 + i).arg(isPicture ? "jpg" : "pdf");
        const QString path = QDir(directory).filePath(name);
        if (isPicture) {
            (void)link(linkSource.constData(), QFile::encodeName(path).constData());
        } else {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("%PDF-1.7");
        }
    }
}

// Measures the first paint of the list viewport once it has rows, until the
// list has painted them. The filter runs before the list's own, so it hands
// the event on to the list (without itself) and notes the time once that
// returns; calling the viewport's own event() would skip the list's paint.
class FirstRowsPaint : public QObject {
public:
    FirstRowsPaint(FileListView *list, const QElapsedTimer &sinceAnswer)
        : m_list(list)
        , m_sinceAnswer(sinceAnswer)
    {
        list->viewport()->installEventFilter(this);
    }

    std::optional<double> ms;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (ms || event->type() != QEvent::Paint || m_list->model()->rowCount() == 0 || !m_sinceAnswer.isValid())
            return false;
        m_list->viewport()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        ms = msSince(m_sinceAnswer);
        return true;
    }

private:
    FileListView *m_list;
    const QElapsedTimer &m_sinceAnswer;
};

struct Stalls {
    double worstStallMs = 0;
    int frames = 0;
    double totalMs = 0;
};

// Runs the event loop, calling `step` every frame until it returns false,
// while a 16 ms timer notes how late it fires.
Stalls watchStalls(const std::function<bool()> &step, int limitMs)
{
    Stalls result;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(frameMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        result.worstStallMs = std::max(result.worstStallMs, msSince(sinceTick) - frameMs);
        sinceTick.restart();
    });
    QTimer stepper;
    stepper.setInterval(frameMs);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        ++result.frames;
        if (!step() || msSince(total) > limitMs)
            loop.quit();
    });
    total.start();
    sinceTick.start();
    probe.start();
    stepper.start();
    loop.exec();
    result.totalMs = msSince(total);
    return result;
}

// Until the shown rows draw no preview still being made.
Stalls previewsArrive(FileListView *list)
{
    return watchStalls(
        [list] {
            list->viewport()->repaint();
            return list->card()->paintedPendingPicture();
        },
        60000);
}

// Two screens a frame until the end.
Stalls scrollToTheEnd(FileListView *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    return watchStalls(
        [list, bar] {
            if (bar->value() >= bar->maximum())
                return false;
            bar->setValue(bar->value() + 2 * list->viewport()->height());
            return true;
        },
        120000);
}

void BM_FilesAnswerToRowsPreviewsAndScroll(benchmark::State &state)
{
    HomeServices services;
    services.useBackend(StorageBackend::device);
    seed(services);
    const double seededRssMib = BenchSupport::peakRssMib();
    TestWindow window(QSize(1280, 900));
    services.drive->updatePage(11, record(services), QStringLiteral("Anna"));
    services.drive->updateFolderFiles(record(services), QStringLiteral("Anna"));
    services.drive->updatePage(12, folder(services), QStringLiteral("Scans"));

    std::vector<double> answerToRows;
    Stalls previews;
    Stalls scrolled;
    double firstScreenRssMib = 0;
    for (auto _ : state) {
        QElapsedTimer sinceAnswer;
        // The listing's answer is stored when the provider holds every file.
        QMetaObject::Connection answered = QObject::connect(services.drive.get(), &DriveProvider::changed, [&] {
            const auto &files = services.drive->fileList();
            if (!sinceAnswer.isValid() && files && files->size() == fileCount && !services.drive->isLoading())
                sinceAnswer.start();
        });
        auto *page = new DesktopPatientsDetailsFiles;
        FirstRowsPaint paint(page->list(), sinceAnswer);
        (void)window.navigator->push(new PageRoute(page));
        (void)QTest::qWaitFor([&] { return paint.ms.has_value(); }, 120000);
        QObject::disconnect(answered);
        answerToRows.push_back(paint.ms.value_or(-1));
        state.SetIterationTime(answerToRows.back() / 1000);
        previews = previewsArrive(page->list());
        // The peak only grows: the first round's is the one before any scroll.
        if (firstScreenRssMib == 0)
            firstScreenRssMib = BenchSupport::peakRssMib();
        scrolled = scrollToTheEnd(page->list());
        window.navigator->pop();
        QTest::qWait(50);
    }
    std::sort(answerToRows.begin(), answerToRows.end());
    state.counters["files"] = fileCount;
    state.counters["answer_to_rows_ms_median"] = answerToRows[answerToRows.size() / 2];
    state.counters["answer_to_rows_ms_worst"] = answerToRows.back();
    state.counters["previews_ms"] = previews.totalMs;
    state.counters["previews_worst_stall_ms"] = previews.worstStallMs;
    state.counters["scroll_frames"] = scrolled.frames;
    state.counters["scroll_total_ms"] = scrolled.totalMs;
    state.counters["scroll_worst_stall_ms"] = scrolled.worstStallMs;
    state.counters["seeded_rss_MB"] = seededRssMib;
    state.counters["first_screen_rss_MB"] = firstScreenRssMib;
    state.counters["peak_rss_MB"] = BenchSupport::peakRssMib();
}
BENCHMARK(BM_FilesAnswerToRowsPreviewsAndScroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir pictures;
    cameraPicturePath = pictures.filePath(QStringLiteral("camera.jpg"));
    if (!pictures.isValid() || !writeCameraPicture(cameraPicturePath)) {
        std::fprintf(stderr, "files_page_bench: cannot write the camera picture\n");
        return 1;
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
