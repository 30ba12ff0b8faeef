#include "transfers/transfers_fixture.h"

#include "controller/scratch_folder.h"
#include "support/wait_bounds.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <mutex>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another program's step, taken once between the open of a lock file below
// `folder` and its lock.
class BeforeLocking {
public:
    BeforeLocking(const QString &folder, std::function<void()> meanwhile)
    {
        const std::lock_guard lock(mutex);
        prefix = QFile::encodeName(folder) + '/';
        step = std::move(meanwhile);
    }
    ~BeforeLocking()
    {
        const std::lock_guard lock(mutex);
        step = {};
    }
    BeforeLocking(const BeforeLocking &) = delete;
    BeforeLocking &operator=(const BeforeLocking &) = delete;

    // The C library's flock, with the step put in front of it. Other
    // tests' sweeps lock files elsewhere, which never take the step.
    static int flock(int fd, int operation)
    {
        static const auto next = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
        if (const std::function<void()> meanwhile = takeStepFor(fd))
            meanwhile();
        return next(fd, operation);
    }

private:
    static std::function<void()> takeStepFor(int fd)
    {
        const std::lock_guard lock(mutex);
        if (!step)
            return {};
        char target[4096];
        const ssize_t length =
            ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (length <= 0 || !QByteArray(target, length).startsWith(prefix))
            return {};
        return std::exchange(step, {});
    }

    static inline std::mutex mutex;
    static inline QByteArray prefix;
    static inline std::function<void()> step;
};

} // namespace

extern "C" int flock(int fd, int operation)
{
    return BeforeLocking::flock(fd, operation);
}

namespace {

void writeScratchFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList entriesOfCache(const QString &cache)
{
    QStringList entries = QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// The lock of a scratch folder as another running instance holds it: its
// own open file, locked.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder + QStringLiteral("/.lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0600))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldElsewhere() { release(); }
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Scratch folders that a run which died left behind go, lock file or not;
// one in use, by this instance or another, stays, as does everything else
// in the cache.
TEST(ScratchFolderSweepTest, RemovesWhatEndedRunsLeftAndNothingInUse)
{
    QTemporaryDir cache;
    QTemporaryDir outside;
    const QString dir = cache.path();
    // Left by a run of this version (its lock file no longer held) and by
    // one that kept no lock file.
    writeScratchFile(dir + QStringLiteral("/transfer-Ab12Cd/.lock"), "");
    writeScratchFile(dir + QStringLiteral("/transfer-Ab12Cd/download/Visits/scan.pdf"), "patient scan");
    writeScratchFile(dir + QStringLiteral("/transfer-Ef34Gh/download"), "patient letter");
    // In use here and in another instance.
    const ScratchFolder live(dir);
    writeScratchFile(live.filePath(QStringLiteral("download")), "arriving");
    writeScratchFile(dir + QStringLiteral("/transfer-Ij56Kl/object"), "arriving elsewhere");
    HeldElsewhere other(dir + QStringLiteral("/transfer-Ij56Kl"));
    // Not scratch folders.
    writeScratchFile(dir + QStringLiteral("/thumbnails/a.png"), "png");
    writeScratchFile(dir + QStringLiteral("/transfer-notes.txt"), "a file");
    writeScratchFile(outside.filePath(QStringLiteral("kept.txt")), "outside");
    ASSERT_TRUE(QFile::link(outside.path(), dir + QStringLiteral("/transfer-Mn78Op")));
    const QString liveName = QFileInfo(live.path()).fileName();

    ScratchFolder::removeStale(dir);

    QStringList expected{liveName, QStringLiteral("thumbnails"), QStringLiteral("transfer-Ij56Kl"),
                         QStringLiteral("transfer-Mn78Op"), QStringLiteral("transfer-notes.txt")};
    expected.sort();
    EXPECT_EQ(entriesOfCache(dir), expected);
    EXPECT_TRUE(QFile::exists(live.filePath(QStringLiteral("download"))));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/transfer-Ij56Kl/object")));
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("kept.txt"))));

    // Once the other instance has ended, its folder goes too.
    other.release();
    ScratchFolder::removeStale(dir);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/transfer-Ij56Kl")));
    EXPECT_TRUE(QFile::exists(live.filePath(QStringLiteral("download"))));
}

// A sweep that takes a new folder between the open of its lock file and
// its lock removes it; the transfer makes another instead of writing into
// a folder that is gone.
TEST(ScratchFolderSweepTest, AFolderSweptBeforeItsLockIsTakenIsMadeAgain)
{
    QTemporaryDir cache;
    int sweeps = 0;
    const BeforeLocking sweep(cache.path(), [&] {
        ScratchFolder::removeStale(cache.path());
        ++sweeps;
    });

    const ScratchFolder folder(cache.path());

    EXPECT_EQ(sweeps, 1);
    ASSERT_TRUE(QFileInfo(folder.path()).isDir());
    writeScratchFile(folder.filePath(QStringLiteral("download")), "arriving");
    // Held: a later sweep leaves it.
    ScratchFolder::removeStale(cache.path());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("download"))));
    EXPECT_EQ(entriesOfCache(cache.path()), QStringList{QFileInfo(folder.path()).fileName()});
}

// The application sweeps the cache when it starts, off the UI thread.
TEST(ScratchFolderSweepTest, TheStartRemovesWhatAnEarlierRunLeft)
{
    // The fixture's own provider sweeps its own cache as it starts; this
    // one is filled before the provider that sweeps it exists.
    DriveServices services;
    QTemporaryDir cache;
    const QString stale = cache.filePath(QStringLiteral("transfer-Qr90St"));
    writeScratchFile(stale + QStringLiteral("/download/Visits/scan.pdf"), "patient scan");
    DriveProvider::Services started = services.services();
    started.cacheDir = cache.path();

    const DriveProvider provider(started);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(stale); }, workTimeoutMs));
}

} // namespace
