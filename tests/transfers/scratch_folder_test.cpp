#include "transfers/transfers_fixture.h"

#include "controller/scratch_folder.h"
#include "support/wait_bounds.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// The application sweeps the cache when it starts, off the UI thread.
TEST(ScratchFolderSweepTest, TheStartRemovesWhatAnEarlierRunLeft)
{
    DriveServices services;
    const QString stale = services.cache.filePath(QStringLiteral("transfer-Qr90St"));
    writeScratchFile(stale + QStringLiteral("/download/Visits/scan.pdf"), "patient scan");

    const DriveProvider started(services.services());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(stale); }, workTimeoutMs));
}

} // namespace
