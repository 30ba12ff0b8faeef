/*
 * Table-driven checks of the naming rules behind the files page: how a file name picks its card
 * kind, image flag and tile colour; how a byte count is written as a size; how a typed rename
 * becomes the stored name or a refusal; and how a search query narrows the listing. Each
 * parameterized suite feeds one case struct through a single test body, so a new case is one more
 * row in the matching Values list. These tests call the rule functions directly, with no page,
 * window or storage backend.
 */
#include "view/details/desktop_patients_details_files.h"
#include "view/details/file_card_kind.h"
#include "view/details/file_rename_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = FileCardKind::Kind;

// One file name, the kind it must map to, and whether it counts as an image.
struct KindCase {
    const char *name;
    Kind kind;
    bool isImage;
};

class FileCardKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileCardKindTest, ByTheLowerCasedLastExtension)
{
    const KindCase &c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    // Kind and image flag are asked separately from the same name and can disagree, as the generic
    // image rows below show.
    EXPECT_EQ(FileCardKind::of(name), c.kind) << c.name;
    EXPECT_EQ(FileCardKind::_isImageFile(name), c.isImage) << c.name;
}

// The rows pin the edge cases. A name whose only dot comes first, such as ".webp", has no
// extension and is no image. A trailing dot leaves no extension. "lab.pdf.docx" is a document
// because only the last extension counts. webp and BMP are images yet keep the generic kind,
// unlike JPEG, which is a picture. "tif" is neither.
INSTANTIATE_TEST_SUITE_P(Names, FileCardKindTest,
                         ::testing::Values(KindCase{"REPORT.PDF", Kind::pdf, false},
                                           KindCase{"README", Kind::generic, false},
                                           KindCase{".gitignore", Kind::generic, false},
                                           KindCase{".webp", Kind::generic, false},
                                           KindCase{"photo.webp", Kind::generic, true},
                                           KindCase{"scan.BMP", Kind::generic, true},
                                           KindCase{"x-ray.JPEG", Kind::picture, true},
                                           KindCase{"lab.pdf.docx", Kind::document, false},
                                           KindCase{"sheet.xlsx", Kind::spreadsheet, false},
                                           KindCase{"talk.pptx", Kind::slides, false},
                                           KindCase{"all.rar", Kind::archive, false},
                                           KindCase{"voice.wav", Kind::audio, false},
                                           KindCase{"echo.mov", Kind::video, false},
                                           KindCase{"scan.tif", Kind::generic, false},
                                           KindCase{"trailing.", Kind::generic, false}));

// The colour follows the kind alone, so a webp file, being generic, gets the generic tile colour
// rather than the picture colour.
TEST(FileCardKindColourTest, GenericTilesAreSlateAndPicturesIndigo)
{
    EXPECT_EQ(FileCardKind::_fileColor(FileCardKind::of(QStringLiteral("a.webp"))), QColor(0x64, 0x74, 0x8B));
    EXPECT_EQ(FileCardKind::_fileColor(Kind::picture), QColor(0x63, 0x66, 0xF1));
    EXPECT_EQ(FileCardKind::_fileColor(Kind::pdf), QColor(0xEF, 0x44, 0x44));
}

// An absent size must be written the same as zero bytes.
struct SizeCase {
    std::optional<qint64> bytes;
    const char *text;
};

class FileSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSizeTest, BytesThenOneDecimalKilobytesThenTwoDecimalMegabytes)
{
    EXPECT_EQ(FileCardKind::_fileSize(GetParam().bytes), QString::fromLatin1(GetParam().text));
}

// Units switch at exact powers of 1024: 1023 stays in bytes and 1024 is "1.0 KB". 1048575 bytes is
// 1023.999 KB, which rounds to "1024.0 KB" and does not move up to megabytes. Nothing goes above
// MB, so 5 GiB reads "5120.00 MB".
INSTANTIATE_TEST_SUITE_P(Boundaries, FileSizeTest,
                         ::testing::Values(SizeCase{std::nullopt, "0 B"}, SizeCase{0, "0 B"}, SizeCase{1023, "1023 B"},
                                           SizeCase{1024, "1.0 KB"}, SizeCase{1536, "1.5 KB"},
                                           SizeCase{1048575, "1024.0 KB"}, SizeCase{1048576, "1.00 MB"},
                                           SizeCase{5LL * 1024 * 1024 * 1024, "5120.00 MB"}));

// label names the generated test, prefill is what the dialog offers for the current name, and
// typed is the user's entry.
struct RenameCase {
    const char *label;
    QString current;
    QString prefill;
    QString typed;
    // The new name, or nothing when it is refused.
    std::optional<QString> target;
};

class RenameTargetTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameTargetTest, PutsTheOldExtensionBackOnceOrRefuses)
{
    const RenameCase &c = GetParam();
    EXPECT_EQ(FileRenameName::prefill(c.current), c.prefill);
    // Each row checks both the prefill and the resulting target, so it states the whole round trip
    // through the rename dialog.
    const FileRenameName::Target target = FileRenameName::target(c.current, c.typed);
    if (c.target) {
        EXPECT_FALSE(target.refusal.has_value()) << target.refusal.value_or(QString()).toStdString();
        EXPECT_EQ(target.name, *c.target);
    } else {
        EXPECT_TRUE(target.refusal.has_value()) << target.name.toStdString();
    }
}

// Only the current name's last extension is cut off for the prefill. It is appended again, in its
// original case, to the trimmed typed text, which keeps its own dots: "a.txt" typed for "scan.pdf"
// gives "a.txt.pdf". Refusals cover blank or empty input, slashes, backslashes, control
// characters, "..", and the names ".keep" and ".meta", even when the current file has no
// extension.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameTargetTest,
    ::testing::Values(
        RenameCase{"Unchanged", "scan.pdf", "scan", "scan", "scan.pdf"},
        RenameCase{"InnerDotsStay", "scan.final.pdf", "scan.final", "notes", "notes.pdf"},
        RenameCase{"DoubledExtensionOfferedWhole", "x.pdf.pdf", "x.pdf", "x.pdf", "x.pdf.pdf"},
        RenameCase{"OnlyTheLastExtensionGoes", "my.pdfs.pdf", "my.pdfs", "my.pdfs", "my.pdfs.pdf"},
        RenameCase{"ExtensionCaseKept", "Scan.PDF", "Scan", "notes", "notes.PDF"},
        RenameCase{"NoExtensionInvented", "README", "README", "README", "README"},
        RenameCase{"NoExtensionTyped", "README", "README", "notes", "notes"},
        RenameCase{"LeadingDotIsNoExtension", ".gitignore", ".gitignore", "ignore", "ignore"},
        RenameCase{"TypedDotsKept", "scan.pdf", "scan", "a.txt", "a.txt.pdf"},
        RenameCase{"Trimmed", "scan.pdf", "scan", "  notes \t", "notes.pdf"},
        RenameCase{"Blank", "scan.pdf", "scan", "   ", std::nullopt},
        RenameCase{"Empty", "scan.pdf", "scan", "", std::nullopt},
        RenameCase{"ParentFolder", "scan.pdf", "scan", "../x", std::nullopt},
        RenameCase{"SubFolder", "scan.pdf", "scan", "a/b", std::nullopt},
        RenameCase{"Backslash", "scan.pdf", "scan", "a\\b", std::nullopt},
        RenameCase{"ControlCharacter", "scan.pdf", "scan", QStringLiteral("a\x01b"), std::nullopt},
        RenameCase{"DotDotWithoutExtension", "README", "README", "..", std::nullopt},
        RenameCase{"FolderMarkerName", "README", "README", ".keep", std::nullopt},
        RenameCase{"FolderMetadataName", "notes.json", "notes", ".meta", std::nullopt}),
    [](const auto &info) { return std::string(info.param.label); });

// A blank entry is refused with the exact prompt that the rename dialog shows under its field.
TEST(RenameTargetTest, ABlankNameAsksForOne)
{
    EXPECT_EQ(FileRenameName::target(QStringLiteral("scan.pdf"), QStringLiteral("  ")).refusal,
              QStringLiteral("Please enter File Name"));
}

struct FilterCase {
    const char *label;
    QString query;
    QStringList shown;
};

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, LowerCasedUntrimmedContainsInListingOrder)
{
    // The listing is built in a fixed order, so each expected list also checks that matches keep
    // that order.
    QList<StorageItem> files;
    for (const char *name : {"scan.pdf", "Lab Results.PDF", "SCANS.txt", "notes"})
        files.append(StorageItem{.name = QString::fromLatin1(name), .path = QStringLiteral("42/A/S/") + name});
    QStringList shown;
    for (const StorageItem &file : DesktopPatientsDetailsFiles::_getFilteredFiles(files, GetParam().query))
        shown.append(file.name);
    EXPECT_EQ(shown, GetParam().shown);
}

// The query is lower-cased but not trimmed, then matched as a substring of the lower-cased name.
// "pdf " matches nothing because no name has a blank after "pdf". "b r" matches only the "b R"
// inside "Lab Results.PDF". An empty query keeps every file, while a query of only blanks keeps
// none.
INSTANTIATE_TEST_SUITE_P(
    Queries, FileFilterTest,
    ::testing::Values(FilterCase{"Empty", "", {"scan.pdf", "Lab Results.PDF", "SCANS.txt", "notes"}},
                      FilterCase{"UpperCase", "SCAN", {"scan.pdf", "SCANS.txt"}},
                      FilterCase{"TrailingBlankNotTrimmed", "pdf ", {}},
                      FilterCase{"InnerBlank", "b r", {"Lab Results.PDF"}},
                      FilterCase{"OnlyBlanks", "   ", {}},
                      FilterCase{"Extension", ".pdf", {"scan.pdf", "Lab Results.PDF"}}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
