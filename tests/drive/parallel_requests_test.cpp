/*
 * Drives forEachInParallel with items that each wait on a QPromise gate the test finishes by hand,
 * so the order of starts and ends is set by the test alone. start makes one started promise per
 * index and wraps the call in track, which keeps the text of any exception the call ends with and
 * sets done once it returns either way. run records each start, counts items under way and their
 * peak, and after its gate records the end and throws for indices in failing. The tests open gates
 * one by one and check which indices have started, whether the call has returned and what it
 * rethrew.
 */
#include "controller/parallel_requests.h"

#include <QCoroFuture>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Indices = std::vector<qsizetype>;

// Items that each wait for their own gate, opened by the test, so which
// items are under way at any moment is decided by the test alone.
class ForEachInParallel : public ::testing::Test {
protected:
    // Every gate exists and is started before forEachInParallel is called, because the first item
    // begins before start returns: the tests read started right after this call without waiting.
    void start(qsizetype count, int limit)
    {
        for (qsizetype index = 0; index < count; ++index) {
            gates.push_back(std::make_unique<QPromise<void>>());
            gates.back()->start();
        }
        // The lambda captures this, so the fixture must outlive the task; TearDown waits for it to
        // finish.
        const std::function<QCoro::Task<>(qsizetype)> work = [this](qsizetype index) { return run(index); };
        running = track(forEachInParallel(count, limit, work));
    }

    // Lets one item end and waits until it has.
    void open(qsizetype index)
    {
        // Counting ended works for failing items too, because run appends to ended before it
        // throws.
        const size_t before = ended.size();
        gates[size_t(index)]->finish();
        // An ASSERT inside a helper only leaves the helper, so a wait that times out after ten
        // seconds lets the test go on, and TearDown then releases whatever still waits.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() > before; }, 10000));
    }

    bool waitDone()
    {
        // done is set by track on success and on failure alike, so this also waits for a call that
        // ends by throwing.
        return QTest::qWaitFor([&] { return done; }, 10000);
    }

    // A check that failed midway leaves items waiting: they end before
    // their gates go.
    void TearDown() override
    {
        for (const auto &gate : gates) {
            if (!gate->future().isFinished())
                gate->finish();
        }
        // A call that still has not returned once every gate is open shows up here as a failure.
        EXPECT_TRUE(waitDone());
    }

    // Indices in the order their work began, which with gates opened by hand is the order
    // forEachInParallel chose.
    Indices started;
    std::set<qsizetype> failing;
    // Peak count of items inside run at the same moment, compared with the limit.
    int mostUnderWay = 0;
    bool done = false;
    // Stays empty unless the call ended by throwing; then it holds the thrown message.
    std::string failure;

private:
    QCoro::Task<> run(qsizetype index)
    {
        started.push_back(index);
        ++underWay;
        mostUnderWay = qMax(mostUnderWay, underWay);
        QFuture<void> gate = gates[size_t(index)]->future();
        co_await gate;
        --underWay;
        ended.push_back(index);
        // The throw comes after the end is recorded and underWay is lowered, so a failing item
        // counts as ended.
        if (failing.count(index))
            throw std::runtime_error("item " + std::to_string(index) + " failed");
    }

    QCoro::Task<> track(QCoro::Task<> task)
    {
        try {
            co_await std::move(task);
        } catch (const std::exception &thrown) {
            failure = thrown.what();
        }
        done = true;
    }

    std::vector<std::unique_ptr<QPromise<void>>> gates;
    Indices ended;
    int underWay = 0;
    QCoro::Task<> running;
};

TEST_F(ForEachInParallel, RunsTheFirstAloneThenAtMostTheLimitInIndexOrder)
{
    // Six items, two at a time: only item 0 runs until it ends; open(0) starts 1 and 2, open(2)
    // starts 3, open(1) starts 4 and open(3) starts 5.
    start(6, 2);

    EXPECT_EQ(started, Indices{0});
    open(0);
    EXPECT_EQ(started, (Indices{0, 1, 2}));
    open(2);
    EXPECT_EQ(started, (Indices{0, 1, 2, 3}));
    open(1);
    open(3);
    open(4);
    EXPECT_EQ(started, (Indices{0, 1, 2, 3, 4, 5}));
    // Item 5 still waits on its gate, so the call has not returned.
    EXPECT_FALSE(done);
    open(5);

    ASSERT_TRUE(waitDone());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(mostUnderWay, 2);
}

TEST_F(ForEachInParallel, AfterAFailureStartsNothingNewWaitsForWhatIsUnderWayAndRethrowsTheFirst)
{
    failing = {2, 3};
    // Limit 3: once item 0 ends, items 1, 2 and 3 start together; item 2 fails first, so indices 4
    // to 7 never start and item 3's later failure is not the one reported.
    start(8, 3);

    open(0);
    EXPECT_EQ(started, (Indices{0, 1, 2, 3}));
    open(2);
    open(1);
    open(3);
    EXPECT_EQ(started, (Indices{0, 1, 2, 3})) << "no item starts after a failure";
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(failure, "item 2 failed");
}

TEST_F(ForEachInParallel, AnEarlierFailureStillHoldsTheReturnUntilTheLastItemUnderWayEnds)
{
    failing = {1};
    // Item 1 fails while items 2 and 3 are under way; the call may return only after the last of
    // them, item 2, ends.
    start(4, 3);

    open(0);
    open(1);
    open(3);
    EXPECT_FALSE(done) << "item 2 is still under way";
    open(2);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(failure, "item 1 failed");
}

TEST_F(ForEachInParallel, AFirstItemThatFailsIsTheOnlyOneSent)
{
    failing = {0};
    // The first item runs alone, so its failure ends the call before any other index starts,
    // though four could run together.
    start(5, 4);

    open(0);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(started, Indices{0});
    EXPECT_EQ(failure, "item 0 failed");
}

TEST_F(ForEachInParallel, NoItemsEndAtOnce)
{
    // With no items the call completes before start returns, so done is read without any waiting.
    start(0, 4);
    EXPECT_TRUE(done);
    EXPECT_TRUE(started.empty());
}

} // namespace
