/*
 * Tests the listing functions and entry kinds directly, with no page. Trees built on disk check
 * which sub-folders and files are listed, including through symbolic links, and how direct entries
 * are counted. Hand-made items check the name filter, the case-folded folders-first ordering and
 * its stability, and the kind table with its colours and icons.
 */
#include "localpages/local_tree.h"
#include "support/qstring_printer.h"
#include "view/local/local_entry_kind.h"
#include "view/local/local_listing.h"

#include <gtest/gtest.h>

namespace {

FileItem fileNamed(const QString &name, bool folder)
{
    // Only the name and the folder flag are set, which is all the sort and kind functions read in
    // these tests.
    FileItem item;
    item.name = name;
    item.isDirectory = folder;
    return item;
}

QStringList namesOf(const QList<FolderItem> &items)
{
    QStringList names;
    for (const FolderItem &item : items)
        names.append(item.name);
    return names;
}

QStringList namesOf(const QList<FileItem> &items)
{
    QStringList names;
    for (const FileItem &item : items)
        names.append(item.name);
    return names;
}

TEST(LocalFolderListing, ListsEverySubFolderThroughLinksAndCountsItsDirectEntries)
{
    LocalTree tree;
    LocalTree outside;
    outside.file(QStringLiteral("elsewhere/one.pdf"));
    tree.file(QStringLiteral("record/b/.keep"));
    tree.file(QStringLiteral("record/A/.keep"));
    tree.file(QStringLiteral("record/A/.meta.json"));
    tree.file(QStringLiteral("record/A/deep/nested.pdf"));
    tree.folder(QStringLiteral("record/c"));
    tree.folder(QStringLiteral("record/.hidden"));
    tree.file(QStringLiteral("record/loose file.pdf"));
    // One link points to a folder that exists; the other points to a path that was never made.
    tree.link(QStringLiteral("record/linked"), outside.path(QStringLiteral("elsewhere")));
    tree.link(QStringLiteral("record/dangling"), outside.path(QStringLiteral("gone")));

    const std::optional<QList<FolderItem>> folders = localListing::folders(tree.path(QStringLiteral("record")));
    ASSERT_TRUE(folders);
    // Files and a link to nothing are no folders; hidden ones are listed.
    EXPECT_EQ(namesOf(*folders), (QStringList{".hidden", "A", "b", "c", "linked"}));
    // Counts are of direct entries only: A has .keep, .meta.json and deep (nested.pdf is not
    // counted), and linked counts one.pdf through the link.
    const QHash<QString, int> counts{{".hidden", 0}, {"A", 3}, {"b", 1}, {"c", 0}, {"linked", 1}};
    for (const FolderItem &item : *folders) {
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_EQ(item.itemCount, counts.value(item.name));
        EXPECT_EQ(item.path, tree.path(QStringLiteral("record/") + item.name));
        EXPECT_TRUE(item.modified.isValid());
    }
}

TEST(LocalFolderListing, AFolderThatIsNotThereGivesNothing)
{
    LocalTree tree;
    tree.file(QStringLiteral("a file"));
    // A missing path and a path to a file both give no value. countItems on a missing path gives
    // 0.
    EXPECT_FALSE(localListing::folders(tree.path(QStringLiteral("missing"))));
    EXPECT_FALSE(localListing::folders(tree.path(QStringLiteral("a file"))));
    EXPECT_FALSE(localListing::files(tree.path(QStringLiteral("missing"))));
    EXPECT_EQ(localListing::countItems(tree.path(QStringLiteral("missing"))), 0);
}

TEST(LocalFileListing, SkipsHiddenAndKeepNamesAndPutsFoldersFirst)
{
    LocalTree tree;
    for (const char *name : {"report.pdf", "bookkeeping.xlsx", ".DS_Store", ".keep", "Keep.txt", "keep.txt"})
        tree.file(QStringLiteral("folder/") + QString::fromLatin1(name), QByteArray(1500, 'x'));
    // Of the six names, only Keep.txt and report.pdf are shown.
    const std::optional<QList<FileItem>> only = localListing::files(tree.path(QStringLiteral("folder")));
    ASSERT_TRUE(only);
    EXPECT_EQ(namesOf(*only), (QStringList{"Keep.txt", "report.pdf"}));

    tree.folder(QStringLiteral("folder/zeta"));
    tree.folder(QStringLiteral("folder/2024.png"));
    tree.file(QStringLiteral("folder/Alpha.doc"));
    LocalTree outside;
    // The folder link is listed as a folder. The link to a missing file is not listed.
    tree.link(QStringLiteral("folder/to a folder"), outside.folder(QStringLiteral("target")));
    tree.link(QStringLiteral("folder/broken.jpg"), outside.path(QStringLiteral("gone.jpg")));
    const std::optional<QList<FileItem>> listed = localListing::files(tree.path(QStringLiteral("folder")));
    ASSERT_TRUE(listed);
    // Folders come first (2024.png, to a folder, zeta), then files in case-folded order.
    EXPECT_EQ(namesOf(*listed),
              (QStringList{"2024.png", "to a folder", "zeta", "Alpha.doc", "Keep.txt", "report.pdf"}));
    EXPECT_TRUE(listed->at(0).isDirectory);
    EXPECT_TRUE(listed->at(1).isDirectory); // the link is followed
    EXPECT_EQ(listed->at(5).size, 1500);
    // report.pdf is at index 5; its 1500 bytes format as "1.5 KB".
    EXPECT_EQ(listed->at(5).formattedSize(), QStringLiteral("1.5 KB"));
}

TEST(LocalFileListing, ShownNames)
{
    // A lower-case "keep" anywhere hides a name ("keep.txt", "bookkeeping.pdf", "a.keep"), while
    // "Keep.txt" and "KEEP" stay shown. Names starting with "." are hidden, but ".meta.json"
    // inside a name is not.
    const std::pair<const char *, bool> cases[] = {
        {"report.pdf", true},       {"Keep.txt", true},   {"KEEP", true},         {"keep.txt", false},
        {"bookkeeping.pdf", false}, {".DS_Store", false}, {".keep", false},       {"a.keep", false},
        {"x.meta.json", true},      {"..", false},        {"notes .txt", true},
    };
    for (const auto &[name, shown] : cases)
        EXPECT_EQ(localListing::isShownName(QString::fromLatin1(name)), shown) << name;
}

TEST(LocalListingOrder, LowerCasedNamesByCodeUnitsFoldersFirst)
{
    QList<FileItem> items;
    for (const auto &[name, folder] : {std::pair{"b.pdf", false}, std::pair{"A.pdf", false}, std::pair{"c", true},
                                       std::pair{"_x", false}, std::pair{"Zed", true}, std::pair{"é.pdf", false}})
        items.append(fileNamed(QString::fromUtf8(name), folder));
    localListing::sortFiles(items);
    // "_" (0x5F) sorts after the upper-case letters but before the lower-
    // cased ones; "é" after every ASCII letter.
    EXPECT_EQ(namesOf(items), (QStringList{"c", "Zed", "_x", "A.pdf", "b.pdf", QString::fromUtf8("é.pdf")}));

    QList<FolderItem> folders;
    for (const char *name : {"b", "A", "c", "a"}) {
        FolderItem folder;
        folder.name = QString::fromLatin1(name);
        folders.append(folder);
    }
    localListing::sortFolders(folders);
    // Equal apart from case: kept in listing order.
    EXPECT_EQ(namesOf(folders), (QStringList{"A", "a", "b", "c"}));
}

TEST(LocalEntryKinds, TheFirstKindThatFitsGivesIconAndColour)
{
    struct Case {
        const char *name;
        bool folder;
        LocalEntryKind kind;
        bool image;
    };
    const Case cases[] = {
        {"Scan.PDF", false, LocalEntryKind::pdf, false},
        {"photo.tif", false, LocalEntryKind::other, false},
        {"photo.TIFF", false, LocalEntryKind::image, true},
        {"2024.png", true, LocalEntryKind::folder, true},
        {"README", false, LocalEntryKind::other, false},
        {"archive.tar.gz", false, LocalEntryKind::archive, false},
        {"clip.mov", false, LocalEntryKind::video, false},
        {"memo.m4a", false, LocalEntryKind::other, false},
        {"voice.ogg", false, LocalEntryKind::audio, false},
        {"letter.docx", false, LocalEntryKind::document, false},
        {"labs.csv", false, LocalEntryKind::spreadsheet, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileItem item = fileNamed(QString::fromLatin1(c.name), c.folder);
        EXPECT_EQ(localEntryKind(item), c.kind);
        EXPECT_EQ(item.isImage(), c.image);
    }
    // The folder colour here equals the in-progress status colour checked in the task item test.
    EXPECT_EQ(localEntryColor(LocalEntryKind::folder), QColor(0x1A, 0x1A, 0x2E));
    EXPECT_EQ(localEntryColor(LocalEntryKind::image), QColor(0xF5, 0x9E, 0x0B));
    EXPECT_EQ(localEntryColor(LocalEntryKind::other), QColor(0x94, 0xA3, 0xB8));
    EXPECT_EQ(localEntryIcon(LocalEntryKind::image), QStringLiteral("image"));
}

} // namespace
