/*
 * Tests ThumbnailWalks with a worker that blocks each picture until the test releases that path or
 * opens all of them. HeldWorker records every call, how many are running now and the most at once.
 * All of this is kept under one mutex, with one condition variable that both the worker threads
 * and the test thread notify. The fixture holds HeldWorker in a shared_ptr and, in its destructor,
 * opens it and waits until no call runs, so no worker thread stays blocked. Spies on ready and
 * failed give the emitted paths in order.
 */
#include "support/qstring_printer.h"
#include "view/local/thumbnail_walks.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// A worker that holds every picture until the test lets it go, and counts
// what it was asked for. Called on the worker threads.
class HeldWorker {
public:
    ThumbnailWalks::Worker worker()
    {
        // The lambda captures this, so the HeldWorker must outlive every call; each test keeps it
        // in a shared_ptr that lives past the walks.
        return [this](const QString &path) -> std::optional<QByteArray> {
            std::unique_lock lock(m_mutex);
            m_calls.append(path);
            ++m_running;
            m_most = std::max(m_most, m_running);
            m_changed.notify_all();
            // Releases the mutex while blocked, until openAll ran or this very path was released.
            m_changed.wait(lock, [&] { return m_open || m_released.contains(path); });
            --m_running;
            // throws.png and bad.png fail only after being released, one by an exception and one
            // by an empty answer; the test expects both as failed.
            if (path.endsWith(QLatin1String("throws.png")))
                throw std::runtime_error("decoder crashed");
            if (path.endsWith(QLatin1String("bad.png")))
                return std::nullopt;
            return QByteArray("jpeg of ") + path.toUtf8();
        };
    }
    void release(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        m_released.insert(path);
        m_changed.notify_all();
    }
    void openAll()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    QStringList calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    int running() const
    {
        const std::lock_guard lock(m_mutex);
        return m_running;
    }
    int mostAtOnce() const
    {
        const std::lock_guard lock(m_mutex);
        return m_most;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_calls;
    QSet<QString> m_released;
    int m_running = 0;
    int m_most = 0;
    bool m_open = false;
};

class ThumbnailWalksTest : public ::testing::Test {
protected:
    ~ThumbnailWalksTest() override
    {
        held->openAll();
        (void)QTest::qWaitFor([this] { return held->running() == 0; }, 5000);
    }

    bool waitForCalls(int count)
    {
        // The count must match and a call must still be blocked, so the newest call is the one the
        // test releases next.
        return QTest::qWaitFor([&] { return held->calls().size() == count && held->running() > 0; }, 5000);
    }

    static QStringList paths(const QSignalSpy &spy)
    {
        QStringList seen;
        for (const QList<QVariant> &arguments : spy)
            seen.append(arguments.at(0).toString());
        return seen;
    }

    std::shared_ptr<HeldWorker> held = std::make_shared<HeldWorker>();
    ThumbnailWalks walks{held->worker()};
    QSignalSpy ready{&walks, &ThumbnailWalks::ready};
    QSignalSpy failed{&walks, &ThumbnailWalks::failed};
};

TEST_F(ThumbnailWalksTest, OneWorkerAtATimeAndFailuresAreSkippedNotKept)
{
    const QStringList images{"/f/a.png", "/f/bad.png", "/f/throws.png", "/f/d.png"};
    walks.walk(QStringLiteral("/f"), images);
    for (const QString &path : images) {
        // Waits for call i+1 before releasing path i, so no two pictures run at once unless the
        // walk started them together.
        ASSERT_TRUE(waitForCalls(int(images.indexOf(path)) + 1)) << path.toStdString();
        held->release(path);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return walks.activeWalks() == 0; }, 5000));
    EXPECT_EQ(held->mostAtOnce(), 1);
    EXPECT_EQ(paths(ready), (QStringList{"/f/a.png", "/f/d.png"}));
    EXPECT_EQ(ready.at(0).at(1).toByteArray(), QByteArray("jpeg of /f/a.png"));
    EXPECT_EQ(paths(failed), (QStringList{"/f/bad.png", "/f/throws.png"}));

    // The next listing hands out the made ones at once and tries the
    // failed ones again.
    ready.clear();
    // Opened before the second walk so that the retries of the two failed pictures finish without
    // a release.
    held->openAll();
    walks.walk(QStringLiteral("/f"), images);
    // The made pictures are emitted inside walk itself, before any waiting, because they come from
    // the cache.
    EXPECT_EQ(paths(ready), (QStringList{"/f/a.png", "/f/d.png"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walks.activeWalks() == 0; }, 5000));
    // bad.png is asked for once per walk, so failures are not cached; a.png is asked for only
    // once.
    EXPECT_EQ(held->calls().count(QStringLiteral("/f/bad.png")), 2);
    EXPECT_EQ(held->calls().count(QStringLiteral("/f/a.png")), 1);
}

TEST_F(ThumbnailWalksTest, AWalkOfAFolderNoLongerShownStops)
{
    walks.walk(QStringLiteral("/f"), {"/f/1.png", "/f/2.png", "/f/3.png"});
    ASSERT_TRUE(waitForCalls(1));
    // A sub-folder opened in place.
    walks.walk(QStringLiteral("/f/sub"), {"/f/sub/x.png"});
    ASSERT_TRUE(waitForCalls(2));
    held->openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return walks.activeWalks() == 0; }, 5000));
    // The picture in the making is finished and kept; the rest is not made.
    EXPECT_EQ(held->calls(), (QStringList{"/f/1.png", "/f/sub/x.png"}));
    EXPECT_TRUE(walks.cached(QStringLiteral("/f/1.png")));
    EXPECT_FALSE(walks.cached(QStringLiteral("/f/2.png")));
}

TEST_F(ThumbnailWalksTest, WalksOfTheShownFolderShareTheWorkWithoutMakingAPictureTwice)
{
    const QStringList images{"/f/1.png", "/f/2.png", "/f/3.png", "/f/4.png"};
    walks.walk(QStringLiteral("/f"), images);
    ASSERT_TRUE(waitForCalls(1));
    held->release(QStringLiteral("/f/1.png"));
    ASSERT_TRUE(waitForCalls(2));
    // A reload while /f/2.png is being made: the made one shows at once, the
    // new walk goes on past the one in the making.
    ready.clear();
    // A second walk of /f while 2.png is blocked: 1.png comes from the cache at once, and the next
    // call is 3.png, not 2.png again.
    walks.walk(QStringLiteral("/f"), images);
    EXPECT_EQ(paths(ready), (QStringList{"/f/1.png"}));
    ASSERT_TRUE(waitForCalls(3));
    EXPECT_EQ(held->calls().last(), QStringLiteral("/f/3.png"));
    held->openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return walks.activeWalks() == 0; }, 5000));
    EXPECT_EQ(held->calls().size(), images.size());
    const QStringList calls = held->calls();
    // Four calls on four distinct paths, so no picture was made twice across the two walks.
    EXPECT_EQ(QSet<QString>(calls.begin(), calls.end()).size(), images.size());
    for (const QString &path : images)
        EXPECT_TRUE(walks.cached(path)) << path.toStdString();
}

TEST(ThumbnailWalksLifetime, APictureFinishedAfterThePageClosedIsDropped)
{
    auto held = std::make_shared<HeldWorker>();
    auto walks = std::make_unique<ThumbnailWalks>(held->worker());
    walks->walk(QStringLiteral("/f"), {"/f/1.png", "/f/2.png"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->running() == 1; }, 5000));
    // Destroys the walks while /f/1.png is still blocked; the shared HeldWorker lives on for the
    // worker thread.
    walks.reset();
    held->openAll();
    // The worker's answer reaches the event loop, which finds no walks.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(held->calls(), (QStringList{"/f/1.png"}));
}

} // namespace
