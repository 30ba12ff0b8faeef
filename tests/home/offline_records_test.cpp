/*
 * Tests OfflineRecords on its own: readSyncFolder, which loads the record list file of a sync
 * folder together with the folder's sub-folders, and recordFolder, which picks the sub-folder
 * belonging to a record. Each test works in its own temporary folder. Parameterised suites cover
 * the lists a read must refuse and the matching rules for folder names.
 */
#include "support/qstring_printer.h"
#include "view/home/offline_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SyncFolder : public ::testing::Test {
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    QString listPath() const { return path(OfflineRecords::fileName); }
    // readSyncFolder gives no value when the folder itself is missing, and throws when the list
    // cannot be taken.
    std::optional<OfflineRecords::Contents> read() const { return OfflineRecords::readSyncFolder(folder.path()); }

    QTemporaryDir folder;
};

TEST_F(SyncFolder, AMissingListIsCreatedEmpty)
{
    const auto contents = read();
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->records.isEmpty());
    EXPECT_EQ(readFile(listPath()), QByteArray("[]"));
}

TEST_F(SyncFolder, NoFolderReadsNothingAndCreatesNothing)
{
    const QString missing = path(QStringLiteral("gone"));
    // Nothing is created, neither the folder nor a list inside it.
    EXPECT_FALSE(OfflineRecords::readSyncFolder(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SyncFolder, ReadsTheRecordsInFileOrderAndTheSubFoldersOnly)
{
    writeFile(listPath(), R"([
        {"id": 7, "name_of_patient": "Zoe", "useCase": "doctor", "disease": {"id": 3, "title": "Asthma"},
         "synced_from": "phone", "category_data": [{"k": 1}]},
        {"id": 2, "name_of_patient": "Anna", "disease": null}
    ])");
    // Zoe-7 gets a nested folder, and beside it sit a hidden folder and a plain file named like a
    // record folder.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Zoe-7/Scans")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral(".hidden-9")));
    writeFile(path(QStringLiteral("Anna-2")), "a file, not a folder");

    const auto contents = read();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->records.size(), 2);
    EXPECT_EQ(contents->records[0].name_of_patient, QStringLiteral("Zoe"));
    EXPECT_EQ(contents->records[0].disease->title, QStringLiteral("Asthma"));
    EXPECT_EQ(contents->records[1].name_of_patient, QStringLiteral("Anna"));
    EXPECT_FALSE(contents->records[1].disease);
    QStringList folders = contents->subFolders;
    folders.sort();
    // Only direct child directories are listed, by full path and including hidden ones: Zoe-7, but
    // not Zoe-7/Scans and not the file Anna-2.
    EXPECT_EQ(folders, (QStringList{path(QStringLiteral(".hidden-9")), path(QStringLiteral("Zoe-7"))}));
}

struct BadList {
    const char *name;
    QByteArray text;
};

// Lets gtest print a case by its name instead of its bytes in failure messages.
void PrintTo(const BadList &c, std::ostream *out)
{
    *out << c.name;
}

class SyncFolderRefusal : public SyncFolder, public ::testing::WithParamInterface<BadList> {};

// A list the view cannot take fails the whole read, and the file stays as
// it was.
TEST_P(SyncFolderRefusal, FailsTheRead)
{
    writeFile(listPath(), GetParam().text);
    // Any std::exception counts; the bytes are compared afterwards, so a refused read must not
    // rewrite the list.
    EXPECT_THROW(read(), std::exception);
    EXPECT_EQ(readFile(listPath()), GetParam().text);
}

// The cases cover a non-array top level, array elements that are not objects, an id given as text,
// a bad encoding, unfinished JSON and an empty file.
INSTANTIATE_TEST_SUITE_P(Lists, SyncFolderRefusal,
                         ::testing::Values(BadList{"AnObject", R"({"id":7})"}, BadList{"ANumberElement", "[1]"},
                                           BadList{"ANullElement", "[null]"},
                                           BadList{"IdAsText", R"([{"id":"7","name_of_patient":"Anna"}])"},
                                           BadList{"InvalidUtf8", "[{\"name_of_patient\":\"\xff\xfe\"}]"},
                                           BadList{"NotJson", "[{"}, BadList{"Empty", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FolderCase {
    const char *name;
    std::optional<qint64> id;
    std::optional<QString> patientName;
    QStringList subFolders;
    std::optional<QString> expected;
};

void PrintTo(const FolderCase &c, std::ostream *out)
{
    *out << c.name;
}

class RecordFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(RecordFolder, IsTheListedFolderNamedAfterNameAndId)
{
    ListPatientsResponseDatum record;
    record.id = GetParam().id;
    record.name_of_patient = GetParam().patientName;
    // recordFolder gives the full listed path or no value.
    EXPECT_EQ(OfflineRecords::recordFolder(record, GetParam().subFolders), GetParam().expected);
}

// The folder must be exactly name-id. OtherCase differs in case, and in OtherId the listed 70 only
// starts with 7. Blanks in a name are kept, a missing id or name finds nothing, and "../Anna"
// finds nothing even though /sync/Anna-7 is listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFolder,
    ::testing::Values(
        FolderCase{"Exact", 7, QStringLiteral("Anna"), {"/sync/Bob-8", "/sync/Anna-7"}, QStringLiteral("/sync/Anna-7")},
        FolderCase{"OtherCase", 7, QStringLiteral("Anna"), {"/sync/anna-7"}, std::nullopt},
        FolderCase{"OtherId", 7, QStringLiteral("Anna"), {"/sync/Anna-70"}, std::nullopt},
        FolderCase{"NameWithBlanks", 4, QStringLiteral("Dr A B"), {"/sync/Dr A B-4"}, QStringLiteral("/sync/Dr A B-4")},
        FolderCase{"NoId", std::nullopt, QStringLiteral("Anna"), {"/sync/Anna-"}, std::nullopt},
        FolderCase{"NoName", 7, std::nullopt, {"/sync/-7"}, std::nullopt},
        FolderCase{"NameLeavingTheFolder", 7, QStringLiteral("../Anna"), {"/sync/Anna-7"}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
