/*
 * Checks StoragePathGuard and the drive operations that rely on it. Parameterised suites run a
 * list of bad names through checkName, bad paths through checkTreeRoot with the signed-in doctor
 * id given to the guard by a callback, and device paths through deviceLocation against a temporary
 * root with symbolic links. HostileInput feeds the same names to each DriveProvider operation that
 * takes a folder path or record name, on the cloud and the device backend, and requires every call
 * to throw without changing stored documents, local entries or the request count.
 * SanitisedRecordName shows that a record name with slashes becomes one folder inside the doctor's
 * folder.
 */
#include "drive/drive_fixture.h"

#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QFile>

namespace {

// One parameter: a label that becomes the case name, and the text under test.
struct Hostile {
    const char *name;
    QString text;
};

// gtest prints a failing case's parameter through PrintTo; printing the label keeps NUL and other
// control characters out of the test output.
void PrintTo(const Hostile &hostile, std::ostream *out)
{
    *out << hostile.name;
}

// Each entry must be refused by checkName: empty, dot names, anything with a slash or backslash,
// and NUL, tab, newline, escape or DEL characters.
const std::vector<Hostile> hostileNames{
    {"Empty", QString()},
    {"Dot", QStringLiteral(".")},
    {"DotDot", QStringLiteral("..")},
    {"ParentThenName", QStringLiteral("../x")},
    {"Slash", QStringLiteral("a/b")},
    {"Backslash", QStringLiteral("a\\b")},
    {"Absolute", QStringLiteral("/abs")},
    {"Nul", QString(QChar(0)) + QStringLiteral("x")},
    {"Tab", QStringLiteral("a\tb")},
    {"Newline", QStringLiteral("a\nb")},
    {"Escape", QStringLiteral("a\x1b[0m")},
    {"Delete", QStringLiteral("a\x7f")},
};

class HostileName : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileName, IsNotAName)
{
    EXPECT_THROW(StoragePathGuard::checkName(GetParam().text), AppException);
}

// The label becomes each case's name, such as Names/HostileName.IsNotAName/Dot.
INSTANTIATE_TEST_SUITE_P(Names, HostileName, ::testing::ValuesIn(hostileNames),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StoragePathGuard, AcceptsOrdinaryNamesAndPaths)
{
    const StoragePathGuard guard([] { return std::optional<qint64>(42); });
    // Surrounding blanks, a leading dot, repeated extensions, non-ASCII letters and #$[] all count
    // as names.
    for (const QString &name : {QStringLiteral("Anna"), QStringLiteral(" Anna "), QStringLiteral(".keep"),
                               QStringLiteral("scan.pdf.pdf"), QStringLiteral("Ünïcode – ok"), QStringLiteral("#$[]")})
        EXPECT_NO_THROW(StoragePathGuard::checkName(name)) << name.toStdString();
    // The bare doctor id passes checkPath; checkTreeRoot needs a path below it, as the DoctorRoot
    // case shows.
    EXPECT_NO_THROW(guard.checkPath(QStringLiteral("42")));
    EXPECT_NO_THROW(guard.checkTreeRoot(QStringLiteral("42/Anna/Scans")));
}

// A path and the exact message its refusal must carry.
struct PathCase {
    const char *name;
    QString path;
    QString message;
};

void PrintTo(const PathCase &path, std::ostream *out)
{
    *out << path.name;
}

class TreeRoot : public ::testing::TestWithParam<PathCase> {};

TEST_P(TreeRoot, IsRefused)
{
    // Doctor 42 is signed in for every case.
    const StoragePathGuard guard([] { return std::optional<qint64>(42); });
    try {
        guard.checkTreeRoot(GetParam().path);
        // Reached only if checkTreeRoot returned; an exception of another type escapes the catch
        // and fails the test as well.
        ADD_FAILURE() << "accepted";
    } catch (const AppException &refused) {
        EXPECT_EQ(refused.message(), GetParam().message);
    }
}

// Empty segments from leading, trailing or doubled slashes are refused as empty names, a path with
// control characters is not echoed in its message, and a first segment other than the signed-in id
// is outside the doctor's folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, TreeRoot,
    ::testing::Values(
        PathCase{"Empty", QString(), QStringLiteral("The storage path is empty")},
        PathCase{"DoctorRoot", QStringLiteral("42"), QStringLiteral("Refusing to copy, move or delete the whole doctor folder 42")},
        PathCase{"TrailingSlash", QStringLiteral("42/"), QStringLiteral("Invalid storage path 42/: A name cannot be empty")},
        PathCase{"LeadingSlash", QStringLiteral("/42/Anna"), QStringLiteral("Invalid storage path /42/Anna: A name cannot be empty")},
        PathCase{"DoubleSlash", QStringLiteral("42//Anna"), QStringLiteral("Invalid storage path 42//Anna: A name cannot be empty")},
        PathCase{"Parent", QStringLiteral("42/../43"), QStringLiteral("Invalid storage path 42/../43: \"..\" is not a valid name")},
        PathCase{"Current", QStringLiteral("42/./Anna"), QStringLiteral("Invalid storage path 42/./Anna: \".\" is not a valid name")},
        PathCase{"Backslash", QStringLiteral("42/a\\..\\b"),
                 QStringLiteral("Invalid storage path 42/a\\..\\b: The name \"a\\..\\b\" cannot contain \"/\" or \"\\\"")},
        PathCase{"Control", QStringLiteral("42/a\nb"),
                 QStringLiteral("Invalid storage path (with control characters): A name cannot contain control characters")},
        PathCase{"OtherDoctor", QStringLiteral("43/Anna"),
                 QStringLiteral("The storage path 43/Anna is outside the signed-in doctor's folder")},
        PathCase{"Bucket", QStringLiteral("Patients-Avatar/x.png"),
                 QStringLiteral("The storage path Patients-Avatar/x.png is outside the signed-in doctor's folder")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StoragePathGuard, NeedsASignedInDoctor)
{
    // With no doctor signed in, even a path inside doctor 42's folder is refused.
    const StoragePathGuard guard([] { return std::optional<qint64>(); });
    EXPECT_THROW(guard.checkPath(QStringLiteral("42/Anna")), AppException);
}

TEST(StoragePathGuard, DevicePathsStayUnderTheirRoot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("vandro/42"));
    // The root gets a real record folder, a link leading out of the root and a link to a path that
    // does not exist.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/42/Anna")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), root + QStringLiteral("/42/Escape")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), root + QStringLiteral("/42/Dangling")));

    // Paths are joined onto the root, and a trailing slash on the root gives no doubled separator.
    EXPECT_EQ(StoragePathGuard::deviceLocation(root, QStringLiteral("42/Anna/new/x.pdf")),
              root + QStringLiteral("/42/Anna/new/x.pdf"));
    EXPECT_EQ(StoragePathGuard::deviceLocation(root + QLatin1Char('/'), QStringLiteral("42/Anna")),
              root + QStringLiteral("/42/Anna"));
    // A link to outside is refused as the target and as a parent, as are a path through a dangling
    // link, a parent step and an absolute path.
    for (const QString &path : {QStringLiteral("42/Escape"), QStringLiteral("42/Escape/x"), QStringLiteral("42/Dangling/x"),
                               QStringLiteral("../x"), QStringLiteral("/etc")})
        EXPECT_THROW(StoragePathGuard::deviceLocation(root, path), AppException) << path.toStdString();
    // A relative root is refused.
    EXPECT_THROW(StoragePathGuard::deviceLocation(QStringLiteral("relative"), QStringLiteral("42/Anna")), AppException);
}

// Every operation that takes a name or path refuses hostile ones before it
// touches anything, on both backends.
class HostileInput : public DriveFixture, public ::testing::TestWithParam<std::tuple<StorageBackend, Hostile>> {
protected:
    void SetUp() override
    {
        useBackend(std::get<0>(GetParam()));
        putRecordTree(std::get<0>(GetParam()), QStringLiteral("42/Anna"));
        // An empty file under the application data folder, next to the device tree.
        QFile outside(appSupport.filePath(QStringLiteral("outside.txt")));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    }
};

TEST_P(HostileInput, TouchesNothing)
{
    const StorageBackend where = std::get<0>(GetParam());
    const QString hostile = std::get<1>(GetParam()).text;
    // Snapshots of stored documents, local entries and sent requests; all three must be unchanged
    // after every refused call.
    const Documents documentsBefore = documents(where);
    const QStringList entriesBefore = localEntries();
    const size_t requests = requestCount();

    // In the place of the doctor id, as a page or a received path could put it.
    for (const QString &path : {hostile, hostile + QStringLiteral("/Anna")}) {
        // Each text is tried as a whole path and as the first segment of one, for delete, both
        // sides of a rename and update.
        EXPECT_THROW(runTask(drive->deletePatients(path)), AppException) << path.toStdString();
        EXPECT_THROW(runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), path)), AppException);
        EXPECT_THROW(runTask(drive->renamePatientFolder(true, path, QStringLiteral("42/Anna"))), AppException);
        EXPECT_THROW(runTask(drive->updatePatients(QString(), path, QStringLiteral("x"))), AppException);
    }
    // As a record name. A record name is first made one segment ("a/b" gives
    // the folder a_b, see SanitisedRecordName); what is still no name is refused.
    const QString folder = QStringLiteral("42/") + hostile;
    bool stillNoName = false;
    try {
        // Whether checkName refuses the sanitised name decides which record-name checks apply;
        // names that sanitise to a valid folder are covered by SanitisedRecordName.
        StoragePathGuard::checkName(StorageLayout::recordFolderName(hostile));
    } catch (const AppException &) {
        stillNoName = true;
    }
    if (stillNoName) {
        EXPECT_THROW(runTask(drive->createPatients(QStringLiteral("42"), hostile)), AppException);
        EXPECT_THROW(runTask(drive->deletePatients(folder)), AppException);
        EXPECT_THROW(runTask(drive->renamePatientFolder(true, folder, QStringLiteral("42/Anna"))), AppException);
        EXPECT_THROW(runTask(drive->updatePatients(QString(), folder, QStringLiteral("x"))), AppException);
    }

    EXPECT_EQ(documents(where), documentsBefore);
    EXPECT_EQ(localEntries(), entriesBefore);
    EXPECT_EQ(requestCount(), requests);
    // A refused call must not leave the drive loading.
    EXPECT_FALSE(drive->isLoading());
}

INSTANTIATE_TEST_SUITE_P(Operations, HostileInput,
                         ::testing::Combine(::testing::Values(StorageBackend::cloud, StorageBackend::device),
                                            ::testing::ValuesIn(hostileNames)),
                         [](const auto &info) {
                             // The backend's text from its sixteenth character on, then "_" and
                             // the label.
                             return storageBackendText(std::get<0>(info.param)).mid(15).toStdString() + "_"
                                 + std::get<1>(info.param).name;
                         });

// A record name and the folder it must produce under the doctor's folder 42.
struct SanitisedCase {
    const char *name;
    QString recordName;
    QString folder;
};

void PrintTo(const SanitisedCase &sanitised, std::ostream *out)
{
    *out << sanitised.name;
}

// A record name with "/" or "\\" still gets one folder of its own inside the
// doctor's folder, and nothing else changes.
class SanitisedRecordName : public DriveFixture,
                            public ::testing::TestWithParam<std::tuple<StorageBackend, SanitisedCase>> {};

TEST_P(SanitisedRecordName, CreatesOneFolderInTheDoctorsFolder)
{
    const StorageBackend where = std::get<0>(GetParam());
    const SanitisedCase &sanitised = std::get<1>(GetParam());
    useBackend(where);
    putRecordTree(where, QStringLiteral("42/Anna"));
    const Documents expected = documents(where);

    runTask(drive->createPatients(QStringLiteral("42"), sanitised.recordName));
    // The dialogs pass the folder the name gives: the folder data goes there.
    const QString given = StorageLayout::recordFolderPath(QStringLiteral("42"), sanitised.recordName);
    // Updating through that path must put the record data into the folder create made, not into a
    // second one.
    runTask(drive->updatePatients(QString(), given, QStringLiteral("x")));

    Documents after = documents(where);
    const QString folder = QStringLiteral("42/") + sanitised.folder;
    // The created folder has its marker; removing it and the record file must leave exactly the
    // tree from before.
    ASSERT_EQ(after.count(folder + QStringLiteral("/.keep")), 1u) << folder.toStdString();
    after.erase(folder + QStringLiteral("/.keep"));
    after.erase(folder + QStringLiteral("/.meta.json"));
    EXPECT_EQ(after, expected);
    if (where == StorageBackend::device) {
        // On the device the folder is a real directory under the doctor's device root.
        EXPECT_TRUE(QFileInfo(appSupport.filePath(QStringLiteral("vandro/42/")) + folder).isDir());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SanitisedRecordName,
    ::testing::Combine(::testing::Values(StorageBackend::cloud, StorageBackend::device),
                       ::testing::Values(SanitisedCase{"Blanks", QStringLiteral(" A/B\\C "), QStringLiteral("A_B_C")},
                                         SanitisedCase{"ParentThenName", QStringLiteral("../x"), QStringLiteral(".._x")},
                                         SanitisedCase{"Slash", QStringLiteral("a/b"), QStringLiteral("a_b")},
                                         SanitisedCase{"Backslash", QStringLiteral("a\\b"), QStringLiteral("a_b")},
                                         SanitisedCase{"Absolute", QStringLiteral("/abs"), QStringLiteral("_abs")})),
    [](const auto &info) {
        return storageBackendText(std::get<0>(info.param)).mid(15).toStdString() + "_" + std::get<1>(info.param).name;
    });

} // namespace
