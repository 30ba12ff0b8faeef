/*
 * Exercises the drive's tree copy, syncCloudTreeToDesktop, from two sources: object storage under
 * the prefix "42/" and, once the switch is turned on, the device root folder. Each test seeds the
 * source in SetUp, runs the copy into a folder under scratch, and compares localTree of the target
 * with an expected map of relative paths to contents. Failures come back as AppException messages
 * read through failureOf. Injected storage faults cut a download to check that the broken object
 * is reported and leaves no partial file. Parameterised cases list targets that the device copy
 * must refuse before it writes anything.
 */
#include "quota/quota_fixture.h"

#include "platform/preferences.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Value given to folder entries in every expected LocalTree, so a folder is told from a file by
// its value alone.
const QByteArray dir = "<dir>";

// Runs the task to its end, expecting it to throw AppException, and returns the exception's what()
// text decoded as UTF-8 so tests can match parts of the message.
QString failureOf(QCoro::Task<> task)
{
    return QString::fromUtf8(awaitFailure<AppException>(std::move(task)).what());
}

class CloudTreeCopyTest : public QuotaFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        // This marker sits at the doctor prefix itself and names no record; copied() has no root
        // ".keep", so it is not written into the target.
        storage.putObject("42/.keep", "");
        // The patient_name metadata is not part of the copy: only the marker's empty body reaches
        // Anna/.keep.
        storage.putObject("42/Anna/.keep", "", "application/octet-stream", {{"patient_name", "Anna"}});
        storage.putObject("42/Anna/data.csv", "name,age\nAnna,41\n", "");
        // std::string(1, '\0') is needed because a literal "\0" would give an empty string; the
        // copy must keep this one zero byte, as copied() shows with QByteArray(1, '\0').
        storage.putObject("42/Anna/Scans/.keep", std::string(1, '\0'), "text/plain");
        storage.putObject("42/Anna/Scans/report.pdf", "%PDF-1.4 report", "application/pdf");
        // No marker exists for Scans/2024, yet copied() lists it as a folder, so folders come from
        // object keys alone.
        storage.putObject("42/Anna/Scans/2024/xray.png", "png bytes", "image/png");
        // A record holding only a sub-folder with its marker.
        storage.putObject("42/Bob/Empty/.keep", std::string(1, '\0'), "text/plain");
        // Another doctor's tree.
        storage.putObject("420/Eve/secret.txt", "not ours");
        // Neither this folder nor its export parent exists yet, so the copy has to create the
        // whole path.
        target = scratch.filePath(QStringLiteral("export/cloud"));
    }

    // What the copy of the tree above gives.
    LocalTree copied() const
    {
        // Keys are relative to the target with the "42/" prefix dropped; nothing from "420/"
        // appears, so the prefix must match a whole path segment and not only its characters.
        return {
            {"Anna", dir},
            {"Anna/.keep", ""},
            {"Anna/data.csv", "name,age\nAnna,41\n"},
            {"Anna/Scans", dir},
            {"Anna/Scans/.keep", QByteArray(1, '\0')},
            {"Anna/Scans/report.pdf", "%PDF-1.4 report"},
            {"Anna/Scans/2024", dir},
            {"Anna/Scans/2024/xray.png", "png bytes"},
            {"Bob", dir},
            {"Bob/Empty", dir},
            {"Bob/Empty/.keep", QByteArray(1, '\0')},
        };
    }

    QString target;
};

// Two runs into the same target check that a second copy over the first changes nothing.
TEST_F(CloudTreeCopyTest, CopiesEveryRecordFolderAndTwiceGivesTheSameTree)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Captures are made fresh per run, so each run must log its own completion line exactly
        // once.
        LogCapture log;
        QSignalSpy notified(drive.get(), &DriveProvider::changed);
        runTask(drive->syncCloudTreeToDesktop(target));
        EXPECT_EQ(localTree(target), copied());
        EXPECT_EQ(log.linesContaining(QStringLiteral("Sync completed to: ") + target).size(), 1);
        EXPECT_FALSE(drive->isLoading());
        EXPECT_GE(notified.count(), 2); // busy set and cleared
    }
}

TEST_F(CloudTreeCopyTest, CutObjectIsReportedAndNeverLeavesAPartialFile)
{
    const QString report = target + QStringLiteral("/Anna/Scans/report.pdf");
    // Each GET of report.pdf is cut after 4 bytes of its body.
    FakeFault cut;
    cut.method = "GET";
    cut.pathPattern = ".*report\\.pdf";
    cut.cutAfterBytes = 4;

    // Into an empty target: everything else arrives, the cut file does not.
    storage.addFault(cut);
    // The message gives the count, then the path inside the record folder and the record name,
    // e.g. "Scans/report.pdf" in "Anna".
    QString failure = failureOf(drive->syncCloudTreeToDesktop(target));
    EXPECT_TRUE(failure.contains(QStringLiteral("1 item not copied: \"Scans/report.pdf\" in \"Anna\": "))) << failure.toStdString();
    LocalTree expected = copied();
    expected.erase(QStringLiteral("Anna/Scans/report.pdf"));
    EXPECT_EQ(localTree(target), expected);
    EXPECT_FALSE(drive->isLoading());

    // Over an earlier copy: the earlier file stays whole.
    storage.clearFaults();
    // A full copy first, so report.pdf exists with the "%PDF-1.4 report" bytes.
    runTask(drive->syncCloudTreeToDesktop(target));
    storage.putObject("42/Anna/Scans/report.pdf", "%PDF-1.7 a newer, longer report", "application/pdf");
    storage.addFault(cut);
    failure = failureOf(drive->syncCloudTreeToDesktop(target));
    EXPECT_TRUE(failure.contains(QStringLiteral("1 item not copied"))) << failure.toStdString();
    // copied() still holds the old bytes: the cut newer body neither replaced nor truncated the
    // file already there.
    EXPECT_EQ(localTree(target), copied());
}

// A body that ends early and came without a length looks complete to the
// network layer.
TEST_F(CloudTreeCopyTest, ObjectCutWithoutALengthIsReportedAndNeverLeavesAPartialFile)
{
    runTask(drive->syncCloudTreeToDesktop(target));
    storage.putObject("42/Anna/Scans/report.pdf", "%PDF-1.7 a newer, longer report", "application/pdf");
    // Chunked and until-close framings both end the body without a declared length.
    for (const FakeFault::Framing framing : {FakeFault::Framing::chunked, FakeFault::Framing::untilClose}) {
        SCOPED_TRACE(int(framing));
        // Cleared on each pass so only this framing's fault applies.
        storage.clearFaults();
        // The metadata first, then the bytes.
        storage.addFault({.method = "GET", .pathPattern = ".*report\\.pdf", .nth = 2, .cutAfterBytes = 4, .framing = framing});

        // The target already holds the full copy, so this run must leave report.pdf with its
        // earlier bytes.
        const QString failure = failureOf(drive->syncCloudTreeToDesktop(target));

        EXPECT_TRUE(failure.contains(QStringLiteral("1 item not copied: \"Scans/report.pdf\" in \"Anna\": "))) << failure.toStdString();
        // The earlier copy stays whole.
        EXPECT_EQ(localTree(target), copied());
    }
}

TEST_F(CloudTreeCopyTest, NamesThatWouldLeaveTheTargetAreReportedNotWritten)
{
    // With the prefix stripped, this key would resolve to export/escape.txt beside the target
    // export/cloud; the last check below looks for it there.
    storage.putObject("42/../escape.txt", "outside");
    // A key ending in ".." would name the record folder's parent, the target itself, rather than a
    // file in Anna.
    storage.putObject("42/Anna/..", "parent");
    // A backslash within a name is refused as well, while Anna's other files are still copied.
    storage.putObject("42/Anna/a\\b.pdf", "backslash");
    const QString failure = failureOf(drive->syncCloudTreeToDesktop(target));
    // Each of the three bad keys counts once; every other object is still copied, as the next
    // check shows.
    EXPECT_TRUE(failure.contains(QStringLiteral("3 items not copied"))) << failure.toStdString();
    EXPECT_EQ(localTree(target), copied());
    EXPECT_EQ(localTree(scratch.path()).count(QStringLiteral("export/escape.txt")), 0u);
}

TEST_F(CloudTreeCopyTest, FileOfTheSameNameIsReplacedAndOthersStay)
{
    // The old file is longer than the new content, so a copy that overwrote without truncating
    // would leave trailing bytes.
    QuotaFixture::writeFile(target + QStringLiteral("/Anna/data.csv"), "old content, much longer than the new one");
    // This file is not in storage: the copy adds and replaces files but does not delete others.
    QuotaFixture::writeFile(target + QStringLiteral("/notes.txt"), "mine");
    runTask(drive->syncCloudTreeToDesktop(target));
    LocalTree expected = copied();
    expected[QStringLiteral("notes.txt")] = "mine";
    EXPECT_EQ(localTree(target), expected);
}

// The device backend: the copy of <app data>/vandro/42 gets the doctor id
// level, target/42/<record>/...
class DeviceTreeCopyTest : public QuotaFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        // Switches the drive to the device backend before any files are written, so the copy reads
        // the device root.
        runTask(drive->changeSwitch(true));
        writeFile(localPath(QStringLiteral("42/Anna/.keep")), "");
        writeFile(localPath(QStringLiteral("42/Anna/.meta.json")), R"({"patient_name":"Anna"})");
        writeFile(localPath(QStringLiteral("42/Anna/Scans/report.pdf")), "%PDF-1.4 report");
        // A folder with nothing in it, not even a marker, is copied too.
        QDir().mkpath(localPath(QStringLiteral("42/Anna/Empty")));
        // Snapshot of the source, compared after the copies to show that they only read it.
        before = localTree(deviceRootPath());
    }

    LocalTree before;
};

TEST_F(DeviceTreeCopyTest, CopiesTheDeviceRootWithTheDoctorLevel)
{
    // Unlike the cloud copy, the target gets the "42" level of the device root; two runs must
    // again give the same tree.
    const QString target = scratch.filePath(QStringLiteral("export"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        runTask(drive->syncCloudTreeToDesktop(target));
        const LocalTree expected = {
            {"42", dir},
            {"42/Anna", dir},
            {"42/Anna/.keep", ""},
            {"42/Anna/.meta.json", R"({"patient_name":"Anna"})"},
            {"42/Anna/Empty", dir},
            {"42/Anna/Scans", dir},
            {"42/Anna/Scans/report.pdf", "%PDF-1.4 report"},
        };
        EXPECT_EQ(localTree(target), expected);
    }
    EXPECT_EQ(localTree(deviceRootPath()), before);
}

// One refused target: the test case name, the target path, and an optional link to create first.
struct RefusedTarget {
    const char *name;
    // The target, from the application data folder.
    const char *path;
    // When set, a link of that name (from the application data folder) to
    // a record folder in the device root.
    const char *link;
};

// Lets gtest print the case by its name instead of as raw bytes.
void PrintTo(const RefusedTarget &c, std::ostream *out)
{
    *out << c.name;
}

class DeviceTargetTest : public DeviceTreeCopyTest, public ::testing::WithParamInterface<RefusedTarget> {};

TEST_P(DeviceTargetTest, TargetThatTheCopyWouldLandInIsRefused)
{
    const RefusedTarget &c = GetParam();
    // Paths are resolved against the application data folder, the parent of "vandro".
    const QString target = appSupport.filePath(QString::fromLatin1(c.path));
    // The link points at the Anna record folder, so a target at or below it would put the copy
    // inside the device root through the link.
    if (c.link) {
        ASSERT_TRUE(QFile::link(localPath(QStringLiteral("42/Anna")), appSupport.filePath(QString::fromLatin1(c.link))));
    }
    // Snapshot of everything under the application data folder, including the device root and any
    // link.
    const LocalTree all = localTree(appSupport.path());

    const QString failure = failureOf(drive->syncCloudTreeToDesktop(target));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Exception: Cannot copy the device folder into"))) << failure.toStdString();
    // Nothing changed anywhere, so the refusal comes before any folder or file is created.
    EXPECT_EQ(localTree(appSupport.path()), all);
    EXPECT_FALSE(drive->isLoading());
}

// Each target would put part of the copy inside the device root, either directly or through a
// link.
const RefusedTarget refusedTargets[] = {
    {"TheDeviceRoot", "vandro/42", nullptr},
    {"InsideTheDeviceRoot", "vandro/42/42/Anna/Scans/export", nullptr},
    // <app data>/vandro/42/42/... would go to <app data>/vandro/42/...
    {"ParentWhoseCopyLandsInTheRoot", "vandro", nullptr},
    {"LinkIntoTheDeviceRoot", "anna-link", "anna-link"},
    {"BelowALinkIntoTheDeviceRoot", "anna-link/export", "anna-link"},
};

// The case name becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(DeviceTarget, DeviceTargetTest, ::testing::ValuesIn(refusedTargets),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
