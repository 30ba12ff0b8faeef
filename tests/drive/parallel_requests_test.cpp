#include "controller/parallel_requests.h"

#include <QCoroSignal>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Items that each wait for their own gate, opened by the test, so which
// items are under way at any moment is decided by the test alone.
struct GatedItems {
    explicit GatedItems(qsizetype count)
    {
        for (qsizetype index = 0; index < count; ++index) {
            gates.push_back(std::make_unique<QTimer>());
            gates.back()->setSingleShot(true);
        }
    }

    QCoro::Task<> run(qsizetype index)
    {
        started.push_back(index);
        ++underWay;
        mostUnderWay = qMax(mostUnderWay, underWay);
        QTimer *gate = gates[size_t(index)].get();
        co_await qCoro(gate, &QTimer::timeout);
        --underWay;
        ended.push_back(index);
        if (failing.count(index))
            throw std::runtime_error("item " + std::to_string(index) + " failed");
    }

    // Lets one item end and waits until it has.
    void open(qsizetype index)
    {
        const size_t before = ended.size();
        gates[size_t(index)]->start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() > before; }, 10000));
    }

    std::vector<std::unique_ptr<QTimer>> gates;
    std::vector<qsizetype> started;
    std::vector<qsizetype> ended;
    std::set<qsizetype> failing;
    int underWay = 0;
    int mostUnderWay = 0;
};

struct Outcome {
    bool done = false;
    std::string failure;
};

QCoro::Task<> track(QCoro::Task<> task, Outcome &outcome)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &failure) {
        outcome.failure = failure.what();
    }
    outcome.done = true;
}

QCoro::Task<> startAll(GatedItems &items, int limit, Outcome &outcome)
{
    const std::function<QCoro::Task<>(qsizetype)> work = [&items](qsizetype index) { return items.run(index); };
    QCoro::Task<> all = forEachInParallel(qsizetype(items.gates.size()), limit, work);
    return track(std::move(all), outcome);
}

using Indices = std::vector<qsizetype>;

TEST(ForEachInParallel, RunsTheFirstAloneThenAtMostTheLimitInIndexOrder)
{
    GatedItems items(6);
    Outcome outcome;
    QCoro::Task<> all = startAll(items, 2, outcome);

    EXPECT_EQ(items.started, Indices{0});
    items.open(0);
    EXPECT_EQ(items.started, (Indices{0, 1, 2}));
    items.open(2);
    EXPECT_EQ(items.started, (Indices{0, 1, 2, 3}));
    items.open(1);
    items.open(3);
    items.open(4);
    EXPECT_EQ(items.started, (Indices{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(outcome.done);
    items.open(5);

    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(items.mostUnderWay, 2);
}

TEST(ForEachInParallel, AfterAFailureStartsNothingNewWaitsForWhatIsUnderWayAndRethrowsTheFirst)
{
    GatedItems items(8);
    items.failing = {2, 3};
    Outcome outcome;
    QCoro::Task<> all = startAll(items, 3, outcome);

    items.open(0);
    EXPECT_EQ(items.started, (Indices{0, 1, 2, 3}));
    items.open(2);
    items.open(1);
    items.open(3);
    EXPECT_EQ(items.started, (Indices{0, 1, 2, 3})) << "no item starts after a failure";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
    EXPECT_EQ(outcome.failure, "item 2 failed");
}

TEST(ForEachInParallel, AnEarlierFailureStillHoldsTheReturnUntilTheLastItemUnderWayEnds)
{
    GatedItems items(4);
    items.failing = {1};
    Outcome outcome;
    QCoro::Task<> all = startAll(items, 3, outcome);

    items.open(0);
    items.open(1);
    items.open(3);
    EXPECT_FALSE(outcome.done) << "item 2 is still under way";
    items.open(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
    EXPECT_EQ(outcome.failure, "item 1 failed");
}

TEST(ForEachInParallel, AFirstItemThatFailsIsTheOnlyOneSent)
{
    GatedItems items(5);
    items.failing = {0};
    Outcome outcome;
    QCoro::Task<> all = startAll(items, 4, outcome);

    items.open(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
    EXPECT_EQ(items.started, Indices{0});
    EXPECT_EQ(outcome.failure, "item 0 failed");
}

TEST(ForEachInParallel, NoItemsEndAtOnce)
{
    GatedItems items(0);
    Outcome outcome;
    QCoro::Task<> all = startAll(items, 4, outcome);
    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(items.started.empty());
}

} // namespace
