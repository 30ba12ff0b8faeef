// The record folders page offscreen with 10,000 sub-folders listed from the
// fake storage server: the time from the listing's answer (stored in
// DriveProvider) to the first painted rows, and the worst stall of the event
// loop while the list scrolls to its end (the lateness of a 16 ms timer).
#include "bench_support.h"
#include "framework/page_route.h"
#include "support/home_services.h"
#include "support/test_window.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/folder_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int folderCount = 10000;
constexpr int frameMs = 16;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString record(const HomeServices &services)
{
    return QString::number(services.doctorId) + QStringLiteral("/Anna");
}

void seed(HomeServices &services)
{
    const std::string prefix = record(services).toStdString() + "/";
    for (int i = 0; i < folderCount; ++i) {
        services.storage.putObject(prefix + "Folder " + std::to_string(100000 + i) + "/.keep", std::string(1, '\0'),
                                   "text/plain", {{"folderColor", "#4986e7"}});
    }
}

// Measures the first paint of the list viewport once it has rows, until the
// list has painted them. The filter runs before the list's own, so it hands
// the event on to the list (without itself) and notes the time once that
// returns; calling the viewport's own event() would skip the list's paint.
class FirstRowsPaint : public QObject {
public:
    FirstRowsPaint(FolderListView *list, const QElapsedTimer &sinceAnswer)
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
    FolderListView *m_list;
    const QElapsedTimer &m_sinceAnswer;
};

struct Scrolled {
    double worstStallMs = 0;
    int frames = 0;
    double totalMs = 0;
};

// Scrolls two screens a frame until the end while a 16 ms timer notes how
// late it fires.
Scrolled scrollToTheEnd(FolderListView *list)
{
    Scrolled result;
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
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
    QTimer scroller;
    scroller.setInterval(frameMs);
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        ++result.frames;
        if (bar->value() >= bar->maximum()) {
            loop.quit();
            return;
        }
        bar->setValue(bar->value() + 2 * list->viewport()->height());
    });
    total.start();
    sinceTick.start();
    probe.start();
    scroller.start();
    loop.exec();
    result.totalMs = msSince(total);
    return result;
}

void BM_FoldersAnswerToRowsAndScroll(benchmark::State &state)
{
    HomeServices services;
    services.useBackend(StorageBackend::cloud);
    seed(services);
    TestWindow window(QSize(1280, 900));
    services.drive->updatePage(11, record(services), QStringLiteral("Anna"));
    services.drive->updateFolderFiles(record(services), QStringLiteral("Anna"));

    std::vector<double> answerToRows;
    Scrolled scrolled;
    for (auto _ : state) {
        QElapsedTimer sinceAnswer;
        // The listing's answer is stored when the provider holds every folder.
        QMetaObject::Connection answered = QObject::connect(services.drive.get(), &DriveProvider::changed, [&] {
            const auto &folders = services.drive->folderList();
            if (!sinceAnswer.isValid() && folders && folders->size() == folderCount && !services.drive->isLoading())
                sinceAnswer.start();
        });
        auto *page = new DesktopPatientsDetailsFolder;
        FirstRowsPaint paint(page->list(), sinceAnswer);
        (void)window.navigator->push(new PageRoute(page));
        (void)QTest::qWaitFor([&] { return paint.ms.has_value(); }, 120000);
        QObject::disconnect(answered);
        answerToRows.push_back(paint.ms.value_or(-1));
        state.SetIterationTime(answerToRows.back() / 1000);
        scrolled = scrollToTheEnd(page->list());
        window.navigator->pop();
        QTest::qWait(50);
    }
    std::sort(answerToRows.begin(), answerToRows.end());
    state.counters["folders"] = folderCount;
    state.counters["answer_to_rows_ms_median"] = answerToRows[answerToRows.size() / 2];
    state.counters["answer_to_rows_ms_worst"] = answerToRows.back();
    state.counters["scroll_frames"] = scrolled.frames;
    state.counters["scroll_total_ms"] = scrolled.totalMs;
    state.counters["scroll_worst_stall_ms"] = scrolled.worstStallMs;
    state.counters["peak_rss_MB"] = BenchSupport::peakRssMib();
}
BENCHMARK(BM_FoldersAnswerToRowsAndScroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
