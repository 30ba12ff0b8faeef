#include "support/qstring_printer.h"
#include "support/rename_faults.h"
#include "support/sync_faults.h"
#include "utils/app_exception.h"
#include "utils/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#include <optional>

#include <sys/inotify.h>
#include <unistd.h>

extern "C" int fsync(int fd)
{
    return SyncFaults::fsync(fd);
}

extern "C" int fdatasync(int fd)
{
    return SyncFaults::fdatasync(fd);
}

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disk or kernel that cannot refuse to replace in the rename itself (0:
// one that can).
const struct {
    const char *label;
    int refusal;
} noReplaceRefusals[] = {{"no-replace rename", 0}, {"no-replace refused (EINVAL)", EINVAL}, {"no renameat2 (ENOSYS)", ENOSYS}};

// Every way a staged file reaches its place: new or over a namesake, kept
// durable or not, on every kind of disk. Each ends with exactly the new bytes
// under the name and nothing else in the folder.
TEST(StagedFileCommit, PutsTheNewBytesInPlaceAndLeavesNothingBeside)
{
    const struct {
        const char *name;
        bool namesake;
        bool durable;
    } cases[] = {
        {"new", false, false},
        {"new, durable", false, true},
        {"over a namesake", true, false},
        {"over a namesake, durable", true, true},
    };
    for (const auto &disk : noReplaceRefusals) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(disk.label) + ", " + c.name);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
            if (c.namesake) {
                QFile earlier(destination);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.write("an earlier, longer copy of the scan");
            }
            {
                std::optional<RenameFaults> faults;
                if (disk.refusal != 0)
                    faults.emplace(disk.refusal);
                StagedFile staged(destination);
                staged.write("new scan", 8);
                staged.commit(c.durable);
            }
            EXPECT_EQ(contentOf(destination), QByteArray("new scan"));
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scan.pdf")});
        }
    }
}

// What happens to the files of one folder while it is watched: "closed
// <name>" when a file written to is closed, "renamed to <name>" when a file
// takes a name, in order. A staged file's temporary name reads "staged".
class FolderEvents {
public:
    explicit FolderEvents(const QString &folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderEvents(const FolderEvents &) = delete;
    FolderEvents &operator=(const FolderEvents &) = delete;

    bool isWatching() const { return m_watch >= 0; }

    // The events so far; they are queued as the calls happen.
    QStringList taken()
    {
        QStringList events;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return events;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString name = QFile::decodeName(event->len ? event->name : "");
                const QString shown = name.endsWith(QLatin1String(".part")) ? QStringLiteral("staged") : name;
                events.append(((event->mask & IN_CLOSE_WRITE) ? QStringLiteral("closed ") : QStringLiteral("renamed to "))
                              + shown);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// A namesake that appeared while the file was on its way is replaced only
// by a file already closed, so its bytes are flushed and every late write
// error (a share reports some only at the close) is known while the
// earlier copy is still there.
TEST(StagedFileCommit, ReplacesANamesakeOnlyWithAClosedFile)
{
    for (const bool durable : {false, true}) {
        SCOPED_TRACE(durable ? "durable" : "not durable");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
        StagedFile staged(destination);
        staged.write("new scan", 8);
        {
            QFile earlier(destination);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy");
        }
        FolderEvents events(folder.path());
        ASSERT_TRUE(events.isWatching());

        staged.commit(durable);

        EXPECT_EQ(events.taken(), QStringList({QStringLiteral("closed staged"), QStringLiteral("renamed to scan.pdf")}));
        EXPECT_EQ(contentOf(destination), QByteArray("new scan"));
    }
}

// A commit that cannot rename leaves the destination as it was and takes
// its temporary file away.
TEST(StagedFileCommit, AFailedRenameKeepsTheNamesakeAndLeavesNoTemporaryFile)
{
    for (const bool durable : {false, true}) {
        SCOPED_TRACE(durable ? "durable" : "not durable");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // A folder of that name: no file can be renamed over it.
        const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
        ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/inside")));
        {
            StagedFile staged(destination);
            staged.write("new scan", 8);
            EXPECT_THROW(staged.commit(durable), AppException);
        }
        EXPECT_TRUE(QFileInfo(destination + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("scan.pdf")});
    }
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A durable commit whose sync fails says so and leaves nothing the failure
// disowns: a name that was free is free again, a namesake stays whole until
// bytes on the disk replace it, and no temporary file is left. So too where
// the rename cannot refuse to replace: a namesake made as the file takes
// the name is replaced by bytes on the disk, which then stay.
TEST(StagedFileCommit, ASyncThatFailsLeavesAFreeNameFree)
{
    enum class Namesake { none, before, asItIsPlaced };
    const struct {
        const char *name;
        Namesake namesake;
        SyncFaults::Kinds failing;
        std::optional<QByteArray> left; // under the name afterwards
        int refusal = 0;                // of the no-replace rename
    } cases[] = {
        {"new, the file's sync fails", Namesake::none, SyncFaults::files, std::nullopt},
        {"new, the folder's sync fails", Namesake::none, SyncFaults::folders, std::nullopt},
        {"new, every sync fails", Namesake::none, SyncFaults::filesAndFolders, std::nullopt},
        {"over a namesake, the file's sync fails", Namesake::before, SyncFaults::files, QByteArray("an earlier copy")},
        // The namesake is gone once the synced bytes took its name.
        {"over a namesake, the folder's sync fails", Namesake::before, SyncFaults::folders, QByteArray("new scan")},
        {"new, the folder's sync fails, no-replace refused (EINVAL)", Namesake::none, SyncFaults::folders, std::nullopt,
         EINVAL},
        {"new, the folder's sync fails, no renameat2 (ENOSYS)", Namesake::none, SyncFaults::folders, std::nullopt,
         ENOSYS},
        {"a namesake made as it is placed, the folder's sync fails, no-replace refused", Namesake::asItIsPlaced,
         SyncFaults::folders, QByteArray("new scan"), EINVAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
        const auto makeNamesake = [&] {
            QFile earlier(destination);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy");
        };
        if (c.namesake == Namesake::before)
            makeNamesake();
        {
            std::optional<RenameFaults> renames;
            if (c.refusal != 0)
                renames.emplace(c.refusal);
            if (c.namesake == Namesake::asItIsPlaced)
                renames->beforePlacing(destination, makeNamesake);
            StagedFile staged(destination);
            staged.write("new scan", 8);
            const SyncFaults faults(c.failing);
            try {
                staged.commit(true);
                ADD_FAILURE() << "the commit said it succeeded";
            } catch (const AppException &failure) {
                EXPECT_EQ(failure.message(), QStringLiteral("Cannot write %1: Input/output error").arg(destination));
            }
            EXPECT_GE(faults.failed(), 1);
        }
        EXPECT_EQ(entriesOf(folder.path()), c.left ? QStringList{QStringLiteral("scan.pdf")} : QStringList());
        if (c.left) {
            EXPECT_EQ(contentOf(destination), *c.left);
        }
    }
}

// Giving a name up never removes a file another program put under it
// meanwhile, on every kind of disk.
TEST(StagedFileCommit, GivesUpOnlyANameItStillHolds)
{
    for (const auto &disk : noReplaceRefusals) {
        SCOPED_TRACE(disk.label);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
        const QString other = folder.filePath(QStringLiteral("other.pdf"));
        auto replaceTheFile = [&] {
            QFile file(other);
            if (file.open(QIODevice::WriteOnly) && file.write("another program's scan") > 0) {
                file.close();
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(destination).constData());
            }
        };
        {
            std::optional<RenameFaults> renames;
            if (disk.refusal != 0)
                renames.emplace(disk.refusal);
            StagedFile staged(destination);
            staged.write("new scan", 8);
            const SyncFaults faults(SyncFaults::folders, replaceTheFile);
            EXPECT_THROW(staged.commit(true), AppException);
            EXPECT_EQ(faults.failed(), 1);
        }
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("scan.pdf")});
        EXPECT_EQ(contentOf(destination), QByteArray("another program's scan"));
    }
}

} // namespace
