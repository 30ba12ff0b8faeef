/*
 * Checks the plain storage models: how a file name picks its extension and kind, how a byte size
 * and a modification time become display text, and the JSON and text forms of a stored folder and
 * a folder type. The kind and size cases are tables, and each row goes through one assertion. Each
 * age in the date table runs through both a file and a folder item against one fixed "now", so no
 * result depends on the clock.
 */
#include "model/storage/file_item.h"
#include "model/storage/folder_item.h"
#include "model/storage/folder_type.h"
#include "model/storage/storage_folder.h"

#include <gtest/gtest.h>

namespace {

// One row of the kind table: the name given to a FileItem, the extension it must report, and the
// label of the one kind check expected to be true. A label that matches none of the seven labels
// expects every check to be false.
struct KindCase {
    const char *name;
    QString fileName;
    QString extension;
    const char *kind; // which kind test is true, or ""
};

// Lets GoogleTest print a case by its name in failure output instead of the struct's raw bytes.
void PrintTo(const KindCase &kind, std::ostream *out)
{
    *out << kind.name;
}

class FileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKind, FollowsTheLastExtension)
{
    FileItem item;
    item.name = GetParam().fileName;
    EXPECT_EQ(item.extension(), GetParam().extension);
    // Pairs each kind check with its label so one loop can require that only the expected label is
    // true. For "archive.tar.gz" only the last extension "gz" counts, and upper case is lowered,
    // so "Photo.JPG" reports "jpg".
    const std::vector<std::pair<std::string, bool>> kinds{
        {"image", item.isImage()},       {"archive", item.isArchive()}, {"spreadsheet", item.isSpreadsheet()},
        {"document", item.isDocument()}, {"audio", item.isAudio()},     {"video", item.isVideo()},
        {"pdf", item.isPdf()}};
    for (const auto &[kind, is] : kinds)
        EXPECT_EQ(is, kind == GetParam().kind) << kind;
}

INSTANTIATE_TEST_SUITE_P(Names, FileKind,
                         ::testing::Values(KindCase{"UpperCaseImage", "Photo.JPG", "jpg", "image"},
                                           KindCase{"LastExtensionOnly", "archive.tar.gz", "gz", "archive"},
                                           KindCase{"NoDot", "README", "", ""},
                                           KindCase{"TrailingDot", "notes.", "", ""},
                                           KindCase{"Spreadsheet", "data.csv", "csv", "spreadsheet"},
                                           KindCase{"Document", "letter.docx", "docx", "document"},
                                           KindCase{"Audio", "memo.m4a.ogg", "ogg", "audio"},
                                           KindCase{"Video", "clip.MKV", "mkv", "video"},
                                           KindCase{"Pdf", "scan.pdf", "pdf", "pdf"},
                                           KindCase{"Unknown", "model.stl", "stl", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileItem, FormattedSize)
{
    // Unit boundaries: below 1024 the size shows in whole bytes. 1536 / 1024 gives "1.5 KB" with
    // one decimal. 1048575 bytes stay in KB and round to "1024.0 KB". Megabytes and gigabytes take
    // two decimals, so 1610612736 / 1073741824 gives "1.50 GB".
    const std::vector<std::pair<qint64, QString>> sizes{
        {0, "0 B"},          {1023, "1023 B"},      {1024, "1.0 KB"},         {1536, "1.5 KB"},
        {1048575, "1024.0 KB"}, {1048576, "1.00 MB"}, {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"},
        {1610612736, "1.50 GB"}};
    for (const auto &[size, text] : sizes) {
        FileItem item;
        item.size = size;
        EXPECT_EQ(item.formattedSize(), text) << size;
    }
    // A directory shows "--" whatever its size field holds.
    FileItem folder;
    folder.isDirectory = true;
    folder.size = 4096;
    EXPECT_EQ(folder.formattedSize(), QStringLiteral("--"));
}

TEST(StorageItems, FormattedDates)
{
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0, 0));
    // Ages around each step: within 59 seconds either way is "Just now", then whole minutes up to
    // 59m59s, then whole hours up to 23h59m59s, then "Yesterday" from 24 up to 47 hours, then
    // whole days up to one second short of 7 days.
    const std::vector<std::pair<QDateTime, QString>> ages{
        {now.addSecs(59), "Just now"},               // in the future
        {now.addSecs(-59), "Just now"},
        {now.addSecs(-61), "1m ago"},
        {now.addSecs(-59 * 60 - 59), "59m ago"},
        {now.addSecs(-61 * 60), "1h ago"},
        {now.addSecs(-23 * 3600 - 3599), "23h ago"},
        {now.addSecs(-24 * 3600), "Yesterday"},
        {now.addSecs(-47 * 3600), "Yesterday"},
        {now.addDays(-2), "2 days ago"},
        {now.addSecs(-7 * 24 * 3600 + 1), "6 days ago"}};
    for (const auto &[modified, text] : ages) {
        FileItem file;
        file.modified = modified;
        FolderItem folder;
        folder.modified = modified;
        EXPECT_EQ(file.formattedDate(now), text) << modified.toString().toStdString();
        EXPECT_EQ(folder.formattedDate(now), text) << modified.toString().toStdString();
    }

    // From 7 days on the date: files with leading zeros, folders without.
    FileItem file;
    file.modified = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    FolderItem folder;
    folder.modified = file.modified;
    EXPECT_EQ(file.formattedDate(now), QStringLiteral("05/03/2024"));
    EXPECT_EQ(folder.formattedDate(now), QStringLiteral("5/3/2024"));
    file.modified = now.addDays(-8);
    EXPECT_EQ(file.formattedDate(now), QStringLiteral("07/03/2024"));
}

TEST(StorageItems, TextForms)
{
    // The JSON keeps the field order name, then path. The folder type text is the enum's name with
    // "FolderType." in front.
    const StorageFolder folder{QStringLiteral("Scans"), QStringLiteral("42/Anna/Scans")};
    EXPECT_EQ(folder.toJson().dump(), R"({"name":"Scans","path":"42/Anna/Scans"})");
    EXPECT_EQ(folderTypeText(FolderType::Create), QStringLiteral("FolderType.Create"));
    EXPECT_EQ(folderTypeText(FolderType::Update), QStringLiteral("FolderType.Update"));
}

} // namespace
