/*
 * Checks that renameWithoutReplacing moves a staged file or folder to a name only while that name
 * is free, on simulated disks where RenameFaults makes the no-replace rename fail with a chosen
 * errno and can also refuse hard links. Hooks on RenameFaults run another program's actions at a
 * set moment inside the move: before the item is placed, or after it has its new name but before
 * the old one is given up. Each outcome is judged by inode, so a move is told apart from a copy.
 * The helpers read back contents and folder listings for this.
 */
#include "support/qstring_printer.h"
#include "support/rename_faults_hooks.h"
#include "utils/rename_without_replacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace {

// Its ASSERTs return only from this helper, not from the calling test, so a failed write lets the
// test go on and fail later on content.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are listed too, so a leftover ".scan.part" or ".staging" would show
// up; "." and ".." are left out.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// lstat gives a link's own inode rather than its target's; nullopt means nothing is at the path.
std::optional<ino_t> inodeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_ino;
}

// A staged file or folder takes its name on every kind of disk only while
// the name is free: what holds it, also what another program makes there as
// it is placed, stays as it is.
TEST(RenameWithoutReplacing, PlacesAFileOrAFolderOnlyUnderAFreeName)
{
    // A nonzero refusal installs RenameFaults with that errno; with Links::refused the fallback
    // path cannot add a second hard link either.
    const struct {
        const char *label;
        int refusal; // of renameat2's no-replace; 0: it works
        RenameFaults::Links links;
    } disks[] = {
        {"no-replace rename", 0, RenameFaults::Links::work},
        {"no-replace refused (EINVAL)", EINVAL, RenameFaults::Links::work},
        {"no renameat2 (ENOSYS)", ENOSYS, RenameFaults::Links::work},
        {"no-replace refused, no hard links", EINVAL, RenameFaults::Links::refused},
    };
    enum class Name { free, heldByAFile, heldByAnEmptyFolder, madeAsItIsPlaced };
    const struct {
        const char *label;
        Name name;
    } names[] = {
        {"free", Name::free},
        {"held by a file", Name::heldByAFile},
        {"held by an empty folder", Name::heldByAnEmptyFolder},
        {"made as it is placed", Name::madeAsItIsPlaced},
    };
    // Four disks times two kinds times four names make 32 cases; the two skips below drop three of
    // them, so 29 run.
    for (const auto &disk : disks) {
        for (const bool folder : {false, true}) {
            for (const auto &name : names) {
                // Without links a file moves after a check: one made at
                // that very moment is not seen.
                if (!folder && disk.links == RenameFaults::Links::refused && name.name == Name::madeAsItIsPlaced)
                    continue;
                // The no-replace rename itself leaves no moment between.
                if (disk.refusal == 0 && name.name == Name::madeAsItIsPlaced)
                    continue;
                SCOPED_TRACE(std::string(disk.label) + ", " + (folder ? "folder" : "file") + ", name " + name.label);
                QTemporaryDir place;
                ASSERT_TRUE(place.isValid());
                const QString from = place.filePath(folder ? QStringLiteral(".staging") : QStringLiteral(".scan.part"));
                const QString to = place.filePath(folder ? QStringLiteral("X-rays") : QStringLiteral("scan.pdf"));
                if (folder) {
                    ASSERT_TRUE(QDir().mkpath(from));
                    writeFile(from + QStringLiteral("/knee.jpg"), "knee");
                } else {
                    writeFile(from, "new scan");
                }
                // Taken before anything occupies the name, so a success must show this same inode
                // at the destination.
                const std::optional<ino_t> staged = inodeOf(from);
                if (name.name == Name::heldByAFile)
                    writeFile(to, "the doctor's");
                if (name.name == Name::heldByAnEmptyFolder) {
                    ASSERT_TRUE(QDir().mkpath(to));
                }
                // With refusal 0 no faults are installed and the real no-replace rename runs.
                std::optional<RenameFaults> faults;
                if (disk.refusal != 0)
                    faults.emplace(disk.refusal, disk.links);
                // Another program makes a file at the name, or a folder it
                // takes for its own when making it succeeds.
                bool othersMade = false;
                std::optional<ino_t> others;
                bool ran = false;
                if (faults && name.name == Name::madeAsItIsPlaced) {
                    faults->beforePlacing(to, [&] {
                        ran = true;
                        if (folder) {
                            // If mkdir fails, othersMade stays false, the name is not counted as
                            // taken, and the staged folder is expected to be placed.
                            othersMade = ::mkdir(QFile::encodeName(to).constData(), 0755) == 0;
                        } else {
                            writeFile(to, "the doctor's");
                            othersMade = true;
                        }
                        if (othersMade)
                            others = inodeOf(to);
                    });
                }

                const bool placed = renameWithoutReplacing(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
                // Copied at once, before the checks below can make calls that change errno.
                const int error = errno;

                // The name counts as taken when it held a file or an empty folder beforehand, or
                // when the other program's item was made during the move.
                const bool taken = name.name == Name::heldByAFile || name.name == Name::heldByAnEmptyFolder || othersMade;
                EXPECT_EQ(placed, !taken);
                if (taken) {
                    EXPECT_EQ(error, EEXIST);
                    EXPECT_EQ(inodeOf(from), staged) << "the staged item stays";
                    // A folder at the name must still be empty, so the staged folder was not
                    // merged into it; otherwise the earlier file's bytes must be unchanged.
                    if (name.name == Name::heldByAnEmptyFolder || (othersMade && folder))
                        EXPECT_EQ(entriesOf(to), QStringList());
                    else
                        EXPECT_EQ(contentOf(to), QByteArray("the doctor's"));
                    // The same inode shows the other program's item was neither replaced nor made
                    // again.
                    if (others) {
                        EXPECT_EQ(inodeOf(to), others);
                    }
                } else {
                    EXPECT_EQ(inodeOf(to), staged) << "moved, not copied";
                    EXPECT_EQ(folder ? contentOf(to + QStringLiteral("/knee.jpg")) : contentOf(to),
                              folder ? QByteArray("knee") : QByteArray("new scan"));
                    // Only the destination's name remains, so no staged or intermediate name is
                    // left behind.
                    EXPECT_EQ(entriesOf(place.path()), QStringList{QFileInfo(to).fileName()});
                }
                if (faults && name.name == Name::madeAsItIsPlaced) {
                    EXPECT_TRUE(ran) << "the other program had its moment";
                }
                if (faults) {
                    // Shows that the faulted path was taken, not the working rename.
                    EXPECT_GE(faults->refused(), 1);
                }
            }
        }
    }
}

// Where a file takes its new name as a second hard link, the old name is
// given up only while it still names that file: one another program saved
// under it meanwhile (written beside it and renamed over it, as editors
// save) stays.
TEST(RenameWithoutReplacing, AFileSavedUnderTheOldNameAsItMovesStays)
{
    // Hard links work here, so the file takes its new name as a second link before it gives up the
    // old one.
    for (const int refusal : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(refusal == EINVAL ? "no-replace refused (EINVAL)" : "no renameat2 (ENOSYS)");
        QTemporaryDir place;
        ASSERT_TRUE(place.isValid());
        const QString from = place.filePath(QStringLiteral("scan.pdf"));
        const QString to = place.filePath(QStringLiteral("knee.pdf"));
        const QString saved = place.filePath(QStringLiteral(".scan.pdf.saving"));
        writeFile(from, "new scan");
        const std::optional<ino_t> moved = inodeOf(from);
        RenameFaults faults(refusal);
        bool ran = false;
        faults.afterPlacing(to, [&] {
            writeFile(saved, "another program's scan");
            // ran is true only if the other program's rename over the old name succeeded.
            ran = ::rename(QFile::encodeName(saved).constData(), QFile::encodeName(from).constData()) == 0;
        });

        EXPECT_TRUE(renameWithoutReplacing(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()));

        EXPECT_TRUE(ran) << "the other program had its moment";
        EXPECT_EQ(inodeOf(to), moved);
        EXPECT_EQ(contentOf(to), QByteArray("new scan"));
        EXPECT_EQ(contentOf(from), QByteArray("another program's scan"));
        // Both names stay: the moved file under knee.pdf, the other program's save under scan.pdf.
        EXPECT_EQ(entriesOf(place.path()), QStringList({QStringLiteral("knee.pdf"), QStringLiteral("scan.pdf")}));
        EXPECT_GE(faults.refused(), 1);
    }
}

} // namespace
