// The home page offscreen with 5,000 records from the fake REST server: the
// time of a reload from the request to the drawn grid, from the answer's
// last byte (as the server wrote it) to the drawn grid, and from the
// decoded answer to the drawn grid; and the time from one search keystroke
// until the grid is redrawn.
#include "bench_support.h"
#include "framework/page_route.h"
#include "platform/heap_tuning.h"
#include "support/home_services.h"
#include "support/run_task.h"
#include "support/test_window.h"
#include "view/home/desktop_home.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/search_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <numeric>
#include <vector>

namespace {

// Seeded record count. Names repeat every 100 records (first name from i % 10, last name from (i /
// 10) % 10), so the index is appended to keep each name unique.
constexpr int recordCount = 5000;
// The figures scripts/bench shows, one line each, printed after the table.
std::vector<std::string> figureLines;
// The key script is cut to exactly this many keys.
constexpr int keystrokes = 50;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void seed(HomeServices &services)
{
    // For i = 23 the record is "David Novak 23", phone "+49 30 1000161", registered "2024-06-13".
    // Months come from 1 + i % 9, so they are 1 to 9 and the "0" prefix keeps two digits.
    const std::array first{"Anna", "Bob", "Carla", "David", "Elena", "Farid", "Greta", "Hugo", "Ines", "Jonas"};
    const std::array last{"Lopez", "Meyer", "Novak", "Okafor", "Petrov", "Quinn", "Rossi", "Silva", "Tanaka", "Weber"};
    const std::array kinds{"doctor", "personalPhotos", "research", "excel"};
    std::vector<qint64> diseases;
    for (const char *title : {"Asthma", "Diabetes", "Hypertension", "Migraine"})
        diseases.push_back(services.rest.addDisease(services.doctorId, title));
    for (int i = 0; i < recordCount; ++i) {
        HomeServices::Json fields = {
            {"name_of_patient", std::string(first[i % 10]) + " " + last[(i / 10) % 10] + " " + std::to_string(i)},
            {"phone_of_patient", "+49 30 " + std::to_string(1000000 + i * 7)},
            {"date_of_registration", "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10)},
            {"useCase", kinds[i % 4]},
        };
        // Only records with i % 4 == 0, the ones whose useCase is "doctor", get a disease id.
        if (i % 4 == 0)
            fields["disease"] = diseases[i % diseases.size()];
        services.addRecord(fields);
    }
}

struct Stats {
    double median;
    double worst;
};

// Takes its argument by value so the caller's order is kept. With an even count the median is the
// upper middle value; with 9 values it is the fifth.
Stats statsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

// The page in a shown window, its first load done.
struct Page {
    explicit Page(int width)
        : window(QSize(width, 900))
    {
        home = new DesktopHome;
        // The spy exists before the push, so a recordsLoaded emitted during the push is still
        // caught.
        QSignalSpy loaded(home, &DesktopHome::recordsLoaded);
        (void)window.navigator->push(new PageRoute(home));
        loaded.wait(60000);
        // Lets pending layout and paint events run so the first timed iteration does not pay for
        // them.
        QCoreApplication::processEvents();
    }

    // repaint() paints synchronously, so the drawing is inside whatever interval is being timed.
    void redraw() { window.window.repaint(); }

    TestWindow window;
    DesktopHome *home = nullptr;
};

void BM_HomeAnswerToDrawnGrid(benchmark::State &state)
{
    HomeServices services;
    seed(services);
    Page page(1600);
    std::vector<double> answerToDrawn;
    std::vector<double> lastByteToDrawn;
    std::vector<double> reload;
    QElapsedTimer sinceAnswer;
    // Restarted on every recordsAnswered, so each iteration measures from its own answer.
    QObject::connect(page.home, &DesktopHome::recordsAnswered, [&sinceAnswer] { sinceAnswer.start(); });
    using Clock = std::chrono::steady_clock;
    // Holds a steady_clock tick count in an atomic, so the server hook and this thread share it
    // without a lock.
    std::atomic<Clock::rep> lastByte{0};
    services.rest.setAnsweredHook([&lastByte](const httplib::Request &request) {
        // Only the patient list request moves the mark; other requests leave it alone.
        if (request.path.find("list-patient") != std::string::npos)
            lastByte = Clock::now().time_since_epoch().count();
    });
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        runTask(page.home->patientsList());
        page.redraw();
        // Both sides count from steady_clock's epoch, so their difference is the time since the
        // server's last byte.
        const Clock::duration sinceLastByte = Clock::now().time_since_epoch() - Clock::duration(lastByte.load());
        answerToDrawn.push_back(msSince(sinceAnswer));
        lastByteToDrawn.push_back(std::chrono::duration<double, std::milli>(sinceLastByte).count());
        reload.push_back(msSince(timer));
        // The reported time is the client's share only: from the server's last byte to the drawn
        // grid.
        state.SetIterationTime(lastByteToDrawn.back() / 1000);
    }
    // Cleared before lastByte goes out of scope, since the hook refers to it.
    services.rest.setAnsweredHook(nullptr);
    const Stats drawn = statsOf(answerToDrawn);
    state.counters["records"] = page.home->filteredPatientsData().size();
    state.counters["answer_to_drawn_ms_median"] = drawn.median;
    state.counters["answer_to_drawn_ms_worst"] = drawn.worst;
    state.counters["reload_client_ms"] = statsOf(lastByteToDrawn).median;
    state.counters["reload_ms_median"] = statsOf(reload).median;
    // Collected here and printed by main after the benchmark table.
    figureLines.push_back("reload_ms_median=" + std::to_string(statsOf(reload).median)
                          + " reload_client_ms=" + std::to_string(statsOf(lastByteToDrawn).median));
    state.counters["peak_rss_MB"] = BenchSupport::peakRssMib();
}
BENCHMARK(BM_HomeAnswerToDrawnGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_HomeSearchKeystroke(benchmark::State &state)
{
    HomeServices services;
    seed(services);
    Page page(1600);
    QLineEdit *editor = page.home->searchBar()->editor();
    editor->setFocus();
    // Typing narrows the list, backspaces ('\b') widen it again.
    const std::string typed = "anna lopez 1";
    // "anna lopez 1" is 12 keys, and each round adds 12 backspaces, giving 24. The loop stops at
    // 72, and the resize keeps 50: two full rounds plus "an".
    std::string script;
    while (int(script.size()) < keystrokes)
        script += typed + std::string(typed.size(), '\b');
    script.resize(keystrokes);
    std::vector<double> times;
    for (auto _ : state) {
        // Only the last iteration's keys feed the statistics. With one iteration that is all 50.
        times.clear();
        for (const char key : script) {
            QElapsedTimer timer;
            timer.start();
            if (key == '\b')
                QTest::keyClick(editor, Qt::Key_Backspace);
            else
                QTest::keyClick(editor, key);
            page.redraw();
            times.push_back(msSince(timer));
        }
        // The iteration time is the sum of the per-key times, in seconds.
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000);
    }
    const Stats stats = statsOf(times);
    state.counters["keystrokes"] = double(times.size());
    state.counters["keystroke_ms_median"] = stats.median;
    state.counters["keystroke_ms_worst"] = stats.worst;
    state.counters["pooled_cards"] = page.home->grid()->pooledCards();
    state.counters["peak_rss_MB"] = BenchSupport::peakRssMib();
}
BENCHMARK(BM_HomeSearchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // As the application's main does.
    keepFreedHeapForReuse();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after Shutdown, so the lines follow the benchmark's own output.
    for (const std::string &line : figureLines)
        std::printf("%s\n", line.c_str());
    return 0;
}
