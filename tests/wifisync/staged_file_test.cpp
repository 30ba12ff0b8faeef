#include "support/qstring_printer.h"
#include "utils/app_exception.h"
#include "wifi_sync/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every way a staged file reaches its place: new or over a namesake, kept
// durable or not. Each ends with exactly the new bytes under the name and
// nothing else in the folder.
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString destination = folder.filePath(QStringLiteral("scan.pdf"));
        if (c.namesake) {
            QFile earlier(destination);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier, longer copy of the scan");
        }
        {
            StagedFile staged(destination);
            staged.write("new scan", 8);
            staged.commit(c.durable);
        }
        EXPECT_EQ(contentOf(destination), QByteArray("new scan"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scan.pdf")});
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

} // namespace
