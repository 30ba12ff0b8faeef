/*
 * Tests forEachChunk(count, chunkSize, work), which calls work with half-open [first, end) ranges
 * that cover 0 to count. Table rows check that every index is covered once and that the chunk
 * bounds are right. Another test checks that a throwing chunk is rethrown only after every chunk
 * has run. The pool tests run forEachChunk inside QtConcurrent jobs under PoolLimit, or while
 * BusyPool holds the threads, and check that it still ends because the calling thread takes chunks
 * itself.
 */
#include "utils/parallel_chunks.h"

#include "support/busy_pool.h"
#include "support/wait_bounds.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct ChunkCase {
    const char *name;
    std::size_t count;
    std::size_t chunkSize;
};

void PrintTo(const ChunkCase &row, std::ostream *out) { *out << row.name; }

class ForEachChunkCoverage : public ::testing::TestWithParam<ChunkCase> {};

// Every index is handed out once, in chunks of the asked size but the last.
TEST_P(ForEachChunkCoverage, HandsOutEveryIndexOnce)
{
    const ChunkCase row = GetParam();
    // Chunks may run on several threads at once, so each index gets an atomic counter. The vector
    // is sized once and never resized.
    std::vector<std::atomic<int>> seen(row.count);
    // Guards the chunks list, which the worker lambdas append to concurrently.
    std::mutex lock;
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
    forEachChunk(row.count, row.chunkSize, [&](std::size_t first, std::size_t end) {
        {
            const std::lock_guard guard(lock);
            chunks.emplace_back(first, end);
        }
        for (std::size_t i = first; i < end; ++i)
            ++seen[i];
    });
    for (std::size_t i = 0; i < row.count; ++i)
        EXPECT_EQ(seen[i], 1) << "index " << i;
    for (const auto &[first, end] : chunks) {
        // Each chunk must start on a multiple of chunkSize and stop at the next multiple or at
        // count.
        EXPECT_EQ(first % row.chunkSize, 0u);
        EXPECT_EQ(end, std::min(first + row.chunkSize, row.count));
    }
    // The chunk count is count / chunkSize rounded up: 1001 with size 8 gives 126 chunks, the last
    // being [1000, 1001). A count of 0 gives no chunks.
    EXPECT_EQ(chunks.size(), (row.count + row.chunkSize - 1) / row.chunkSize);
}

INSTANTIATE_TEST_SUITE_P(Counts, ForEachChunkCoverage,
    ::testing::Values(ChunkCase{"nothing", 0, 8}, ChunkCase{"one short chunk", 5, 8}, ChunkCase{"exact chunks", 64, 8},
                      ChunkCase{"a short last chunk", 1001, 8}, ChunkCase{"many chunks", 100000, 3}));

// 100 indices in chunks of 10 make ten chunks. The one starting at 40 throws, and ran reaching 10
// shows the other nine still ran before the rethrow.
TEST(ForEachChunk, AFailingChunkIsRethrownOnceEveryChunkHasRun)
{
    std::atomic<int> ran = 0;
    const auto work = [&](std::size_t first, std::size_t) {
        ++ran;
        if (first == 40)
            throw std::runtime_error("chunk 40");
    };
    EXPECT_THROW(forEachChunk(100, 10, work), std::runtime_error);
    EXPECT_EQ(ran, 10);
}

// What a pool job runs: a split of work into many chunks.
std::size_t summedInChunks()
{
    std::atomic<std::size_t> sum = 0;
    forEachChunk(10000, 16, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            sum += i;
    });
    return sum;
}

// The sum of 0 to 9999, which is 49,995,000.
constexpr std::size_t summed = 10000 * 9999 / 2;

TEST(ForEachChunkOnThePool, EndsInsideAPoolJobOnAPoolOfOneThread)
{
    // The job occupies the only pool thread, so its inner forEachChunk can end only if the calling
    // thread runs the chunks. qWaitFor with workTimeoutMs turns a hang into a failed test.
    const PoolLimit oneThread(1);
    QFuture<std::size_t> job = QtConcurrent::run(summedInChunks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.isFinished(); }, workTimeoutMs));
    EXPECT_EQ(job.result(), summed);
}

TEST(ForEachChunkOnThePool, PoolJobsThatEachSplitWorkEndOnAPoolOfTheirNumber)
{
    // Two splitting jobs take both threads, leaving none free for either job's chunks.
    const PoolLimit twoThreads(2);
    QFuture<std::size_t> first = QtConcurrent::run(summedInChunks);
    QFuture<std::size_t> second = QtConcurrent::run(summedInChunks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, workTimeoutMs));
    EXPECT_EQ(first.result(), summed);
    EXPECT_EQ(second.result(), summed);
}

TEST(ForEachChunkOnThePool, TheCallerTakesEveryChunkWhileEveryPoolThreadIsBusy)
{
    const PoolLimit twoThreads(2);
    BusyPool busy;
    ASSERT_TRUE(busy.holdsEveryThread());
    std::atomic<int> elsewhere = 0;
    const std::thread::id caller = std::this_thread::get_id();
    // Sixty-four chunks of one index each. Any chunk that runs on a thread other than the caller
    // is counted.
    forEachChunk(64, 1, [&](std::size_t, std::size_t) {
        if (std::this_thread::get_id() != caller)
            ++elsewhere;
    });
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
