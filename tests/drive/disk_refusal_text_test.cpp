/*
 * Checks the error text a drive operation returns when the disk refuses a change. For each step,
 * the needed documents are put in place and a file or folder is made immutable. The step then
 * runs, and its failure text is compared word for word. Setting the immutable flag can fail in the
 * test environment, and then the case is skipped rather than failed.
 */
#include "drive/drive_fixture.h"

#include "support/qstring_printer.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

// A step the disk refuses, as the doctor reads it: the file or folder by its
// own name in its folder, why in plain words, never the app's storage paths
// nor the system's wording.
struct DiskRefusal {
    const char *name;
    StorageBackend backend;
    QStringList documents;        // storage paths put there first
    std::optional<QString> stuck; // a storage path made immutable; none: the cache folder
    // Runs the refused operation against the fixture and returns its failure text.
    std::function<QString(DriveFixture &)> step;
    // The exact failure text expected from the step.
    QString told;
};

void PrintTo(const DiskRefusal &refusal, std::ostream *out)
{
    *out << refusal.name;
}

class DiskRefusalText : public DriveFixture, public ::testing::TestWithParam<DiskRefusal> {};

TEST_P(DiskRefusalText, NamesTheDoctorsFileWithTheReason)
{
    const DiskRefusal &refusal = GetParam();
    useBackend(refusal.backend);
    for (const QString &document : refusal.documents)
        put(refusal.backend, document, "%PDF");
    // The guard lives until the end of the test, and its destructor clears the flag it set.
    // Without a storage path, the cache folder is locked instead.
    const Immutable stuck(refusal.stuck ? localPath(*refusal.stuck) : cache.path());
    // isSet is false when the flag could not be applied, for example for lack of the needed
    // capability.
    if (!stuck.isSet())
        GTEST_SKIP() << "files cannot be made immutable here";

    EXPECT_EQ(refusal.step(*this), refusal.told);
}

// The same date and colour serve both for creating and for updating the folder.
const QDateTime folderDate(QDate(2024, 3, 5), QTime(0, 0));
const QString colour = QStringLiteral("#4986e7");

QString deleteReport(DriveFixture &f)
{
    return failureOf(f.drive->deleteFileByPath(QStringLiteral("42/Anna/Scans/report.pdf")));
}

QString deleteOddlyNamed(DriveFixture &f)
{
    return failureOf(f.drive->deleteFileByPath(QStringLiteral("42/Anna/Scans/re\u2028port.pdf")));
}

QString renameReport(DriveFixture &f)
{
    // This case locks the Scans folder rather than the file, because entries of an immutable
    // folder cannot be renamed.
    return failureOf(f.drive->updateFileName(QStringLiteral("42/Anna/Scans/report.pdf"), QStringLiteral("x.pdf")));
}

QString makeScans(DriveFixture &f)
{
    // Making Scans fails because its parent, 42/Anna, is the immutable path.
    return failureOf(f.drive->createFolder(folderDate, QStringLiteral("42/Anna"), colour, QStringLiteral("Scans")));
}

QString recolourScans(DriveFixture &f)
{
    return failureOf(f.drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), colour, QStringLiteral("Scans")));
}

QString saveSheet(DriveFixture &f)
{
    // The csv would be a new entry in the immutable 42/Anna folder, which holds only its .keep
    // file.
    return failureOf(f.drive->uploadCSVToStorage(QStringLiteral("42/Anna/data.csv"), QStringLiteral("Name|text\n")));
}

QString downloadScans(DriveFixture &f)
{
    // This case runs on the cloud backend, where the download needs a folder in the app's cache
    // folder, which is the locked path here.
    const QTemporaryDir target;
    const DifferingFilesQuestion noQuestion;
    return failureOf(
        f.drive->downloadFolder(QStringLiteral("42/Anna/Scans"), target.path(), QStringLiteral("Scans"), noQuestion));
}

const QString noPermission = QStringLiteral("no permission to write there");

// Each case's name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Steps, DiskRefusalText,
    ::testing::Values(
        DiskRefusal{"DeleteAFile", StorageBackend::device, {QStringLiteral("42/Anna/Scans/report.pdf")},
                    QStringLiteral("42/Anna/Scans/report.pdf"), deleteReport,
                    QStringLiteral("Exception: Could not delete \"report.pdf\" in \"Scans\": ") + noPermission},
        DiskRefusal{"DeleteAFileWithALineSeparator", StorageBackend::device,
                    {QStringLiteral("42/Anna/Scans/re\u2028port.pdf")}, QStringLiteral("42/Anna/Scans/re\u2028port.pdf"),
                    deleteOddlyNamed,
                    QStringLiteral("Exception: Could not delete \"re\\u2028port.pdf\" in \"Scans\": ") + noPermission},
        DiskRefusal{"RenameAFile", StorageBackend::device, {QStringLiteral("42/Anna/Scans/report.pdf")},
                    QStringLiteral("42/Anna/Scans"), renameReport,
                    QStringLiteral("Exception: Could not rename \"report.pdf\" in \"Scans\": ") + noPermission},
        DiskRefusal{"MakeASubFolder", StorageBackend::device, {QStringLiteral("42/Anna/.keep")}, QStringLiteral("42/Anna"),
                    makeScans,
                    QStringLiteral("Exception: \"Scans\": the folder could not be made (%1)").arg(noPermission)},
        DiskRefusal{"RecolourASubFolder", StorageBackend::device, {QStringLiteral("42/Anna/Scans/.keep")},
                    QStringLiteral("42/Anna/Scans"), recolourScans,
                    QStringLiteral("Exception: The details of \"Scans\" could not be saved: ") + noPermission},
        DiskRefusal{"SaveTheSheet", StorageBackend::device, {QStringLiteral("42/Anna/.keep")}, QStringLiteral("42/Anna"),
                    saveSheet, QStringLiteral("Exception: Could not save \"data.csv\" in \"Anna\": ") + noPermission},
        DiskRefusal{"DownloadThroughTheCache", StorageBackend::cloud, {QStringLiteral("42/Anna/Scans/report.pdf")},
                    std::nullopt, downloadScans,
                    QStringLiteral("Exception: No folder could be made in the app's cache folder: ") + noPermission}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
