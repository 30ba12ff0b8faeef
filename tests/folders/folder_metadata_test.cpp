/*
 * Tests how stored folder metadata becomes what a folder row shows and what the edit dialog reads
 * back. A table of texts checks parseFolderColor on its own. CardLookupTest writes `.meta.json`
 * files and pictures into a temporary device tree and drives FolderCardLookups through its
 * asynchronous `ready` signal. A cloud-source test checks that lookups answer at once without
 * reading anything. EditLookupTest calls DriveProvider::folderMetadata on each backend, covering
 * the index record, the marker's own metadata or modification time, and folders that have neither.
 */
#include "folders/folders_fixture.h"

#include "controller/storage_layout.h"
#include "support/run_task.h"
#include "utils/colors.h"
#include "utils/row_dates.h"
#include "view/details/folder_card_lookups.h"
#include "view/details/folder_color.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One row of the colour table: a name that becomes the test's suffix, the stored text (nullopt
// when there is none), and the ARGB value the parser must give for it.
struct ColourCase {
    const char *name;
    std::optional<QString> text;
    QRgb argb;
};

class FolderColourTest : public ::testing::TestWithParam<ColourCase> {};

// Comparing rgba() also checks alpha, so six hex digits must come out opaque with 0xFF on top
// while eight digits keep the alpha they carry.
TEST_P(FolderColourTest, ReadsTheLow32BitsOrGivesBlack)
{
    EXPECT_EQ(parseFolderColor(GetParam().text).rgba(), GetParam().argb);
}

// Worked cases: 4294967297 is 2^32 + 1, so keeping its low 32 bits gives 1, and "#FFFFFFFFFFFF"
// keeps 0xFFFFFFFF. Sixteen hex digits or twenty decimal digits give black instead of being cut
// down, as do non-numbers, an empty string and a sign after the '#'.
INSTANTIATE_TEST_SUITE_P(
    Texts, FolderColourTest,
    ::testing::Values(ColourCase{"none", std::nullopt, 0xFF000000},
                      ColourCase{"sixDigits", QStringLiteral("#4986e7"), 0xFF4986E7},
                      ColourCase{"eightDigitsKeepTheirAlpha", QStringLiteral("#AA4986e7"), 0xAA4986E7},
                      ColourCase{"decimal", QStringLiteral("123"), 123},
                      // Not octal: a leading zero stays decimal.
                      ColourCase{"leadingZero", QStringLiteral("0123"), 123},
                      ColourCase{"decimalAboveThirtyTwoBits", QStringLiteral("4294967297"), 1},
                      ColourCase{"notANumber", QStringLiteral("zz"), 0xFF000000},
                      ColourCase{"hashNotHex", QStringLiteral("#zz"), 0xFF000000},
                      ColourCase{"empty", QString(), 0xFF000000},
                      ColourCase{"sixtyFourBits", QStringLiteral("#FFFFFFFFFFFF"), 0xFFFFFFFF},
                      ColourCase{"overflow", QStringLiteral("#FFFFFFFFFFFFFFF1"), 0xFF000000},
                      ColourCase{"decimalOverflow", QStringLiteral("99999999999999999999"), 0xFF000000},
                      ColourCase{"signAfterPrefix", QStringLiteral("#-12"), 0xFF000000}),
    [](const auto &info) { return std::string(info.param.name); });

// The rows' looks over a temporary device tree.
class CardLookupTest : public FoldersTest {
protected:
    // Every test in this fixture uses the device backend, so the lookups read real files under the
    // fixture's device root.
    void SetUp() override { useBackend(StorageBackend::device); }

    // Turns a sub-folder name of the record into its directory on the local disk.
    QString directory(const char *name) const { return localPath(folderPath(QString::fromLatin1(name))); }
    void write(const char *folder, const char *file, const QByteArray &bytes)
    {
        writeFile(directory(folder) + QLatin1Char('/') + QString::fromLatin1(file), bytes);
    }

    // Runs one lookup from start to finish. The first call on a fresh FolderCardLookups must
    // return a loading look and leave work pending. After `ready` arrives (waiting at most 5 s),
    // the second call must return the finished look with nothing pending.
    FolderCardLook lookOf(const char *name)
    {
        FolderCardLookups lookups;
        // Points the lookups at the provider's device root, so folder paths resolve under the same
        // tree the fixture writes into.
        lookups.setSource(StorageBackend::device, drive->deviceRoot());
        const StorageFolder folder{QString::fromLatin1(name), folderPath(QString::fromLatin1(name))};
        QSignalSpy ready(&lookups, &FolderCardLookups::ready);
        EXPECT_TRUE(lookups.look(folder).isLoading);
        EXPECT_TRUE(lookups.hasPending());
        EXPECT_TRUE(ready.wait(5000));
        EXPECT_FALSE(lookups.hasPending());
        return lookups.look(folder);
    }
};

// Each of these `.meta.json` bodies is broken: an array, truncated JSON, empty, null, a colour of
// the wrong type, or invalid UTF-8. Each must give a finished look that is black and has no date,
// even with a picture beside it.
TEST_F(CardLookupTest, BrokenMetadataGiveTheBlackTileWithoutADate)
{
    const QList<QPair<const char *, QByteArray>> files{
        {"array", "[1, 2]"},
        {"notJson", "{\"folderColor\": "},
        {"empty", ""},
        {"null", "null"},
        {"colourOfAnotherType", "{\"folderColor\": 5}"},
        {"invalidUtf8", "{\"folderColor\": \"\xff\xfe\"}"},
    };
    for (const auto &[name, bytes] : files) {
        // Labels any failure with the folder name, so the failing body is known within the loop.
        SCOPED_TRACE(name);
        write(name, ".meta.json", bytes);
        write(name, "scan.png", "never read");
        const FolderCardLook look = lookOf(name);
        EXPECT_FALSE(look.isLoading);
        EXPECT_EQ(look.colour, QColor(Qt::black));
        EXPECT_FALSE(look.date.has_value());
    }
}

// Only scan.PNG qualifies, so the upper-case extension must be accepted and notes.txt skipped.
// With no date stored in the metadata, the date must still fall on today.
TEST_F(CardLookupTest, TakesTheStoredColourAndTheFirstPictureOfTheFolder)
{
    write("Scans", ".meta.json", "{\"folderColor\": \"#f83a22\"}");
    write("Scans", "notes.txt", "text");
    write("Scans", "scan.PNG", "a picture");
    const FolderCardLook look = lookOf("Scans");
    EXPECT_EQ(look.colour, QColor(0xf8, 0x3a, 0x22));
    ASSERT_TRUE(look.thumbnail.has_value());
    EXPECT_EQ(*look.thumbnail, directory("Scans") + QStringLiteral("/scan.PNG"));
    EXPECT_TRUE(look.thumbnailModified.isValid());
    ASSERT_TRUE(look.date.has_value());
    EXPECT_EQ(look.date->date(), QDate::currentDate());
}

// A folder with no metadata file gets cloudColour, not the black that broken metadata gives. Its
// date is today and it has no thumbnail.
TEST_F(CardLookupTest, AFolderWithoutMetadataGetsTheDefaultColourAndToday)
{
    ASSERT_TRUE(QDir().mkpath(directory("Plain")));
    const FolderCardLook look = lookOf("Plain");
    EXPECT_EQ(look.colour, FolderCardLookups::cloudColour);
    EXPECT_FALSE(look.thumbnail.has_value());
    ASSERT_TRUE(look.date.has_value());
    EXPECT_EQ(look.date->date(), QDate::currentDate());
}

// A date stored under "date" with milliseconds is shown as "Mar 05, 2024" by formatRowDate.
TEST_F(CardLookupTest, ShowsTheDateTheFolderDialogWrote)
{
    write("Given", ".meta.json", "{\"date\": \"2024-03-05T14:07:09.120\"}");
    EXPECT_EQ(formatRowDate(*lookOf("Given").date), QStringLiteral("Mar 05, 2024"));
    // The dialog stores its date as "modifiedTime".
    makeFolder(QStringLiteral("Made"), QStringLiteral("#4986e7"), QDateTime(QDate(2023, 11, 20), QTime(8, 0)));
    // "Made" is written through createFolder, so this checks that the lookups read what the
    // storage engine writes: its date and its colour.
    const FolderCardLook made = lookOf("Made");
    EXPECT_EQ(formatRowDate(*made.date), QStringLiteral("Nov 20, 2023"));
    EXPECT_EQ(made.colour, QColor(0x49, 0x86, 0xe7));
}

// An absolute thumbnail path outside the record's tree is not shown even though the file exists. A
// bare name is resolved inside the folder and shown.
TEST_F(CardLookupTest, APictureNamedOutsideTheDoctorsTreeIsNotShown)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("face.jpg"));
    writeFile(outside, "jpeg");
    const QByteArray meta = "{\"thumbnail\": \"" + outside.toUtf8() + "\"}";
    write("Named", ".meta.json", meta);
    EXPECT_FALSE(lookOf("Named").thumbnail.has_value());

    write("Inside", "cover.webp", "webp");
    write("Inside", ".meta.json", "{\"thumbnail\": \"cover.webp\"}");
    // value_or turns a missing thumbnail into an empty string, so that case fails as a mismatch
    // instead of throwing from value().
    EXPECT_EQ(lookOf("Inside").thumbnail.value_or(QString()), directory("Inside") + QStringLiteral("/cover.webp"));
}

// On the cloud source, look() answers at once: nothing is loading or pending, the colour is
// 0x6366F1 and the date is today. A folder with an empty name and path gets black and no date
// instead.
TEST(CardLookupSourceTest, OnTheCloudNothingIsReadAndEveryRowIsIndigoOfToday)
{
    FolderCardLookups lookups;
    lookups.setSource(StorageBackend::cloud, std::nullopt);
    // The path "42/Anna/Scans" never has to exist, because nothing is read on this source.
    const FolderCardLook look = lookups.look(StorageFolder{QStringLiteral("Scans"), QStringLiteral("42/Anna/Scans")});
    EXPECT_FALSE(look.isLoading);
    EXPECT_FALSE(lookups.hasPending());
    EXPECT_EQ(look.colour, QColor(0x63, 0x66, 0xF1));
    EXPECT_EQ(look.date->date(), QDate::currentDate());

    const FolderCardLook unnamed = lookups.look(StorageFolder{QString(), QString()});
    EXPECT_FALSE(unnamed.isLoading);
    EXPECT_EQ(unnamed.colour, QColor(Qt::black));
    EXPECT_FALSE(unnamed.date.has_value());
}

using EditLookupTest = FoldersTest;

// Cloud folderMetadata takes colour and date from the folder's index node in the database. The
// date is stored as milliseconds since the epoch and must come back equal to `when`.
TEST_F(EditLookupTest, CloudIndexDateInMillisecondsAndMarkerGaps)
{
    useBackend(StorageBackend::cloud);
    const QString indexed = folderPath(QStringLiteral("Indexed"));
    const QDateTime when(QDate(2022, 6, 1), QTime(12, 30));
    nlohmann::ordered_json node;
    node["folderColor"] = "#9a9cff";
    node["date"] = when.toMSecsSinceEpoch();
    database.setValue(StorageLayout::folderIndexNode(indexed).toStdString(), node);
    std::optional<FolderMetadata> metadata = runTask(drive->folderMetadata(indexed));
    ASSERT_TRUE(metadata.has_value());
    EXPECT_EQ(metadata->colour.value_or(QString()), QStringLiteral("#9a9cff"));
    EXPECT_EQ(metadata->date.value_or(QDateTime()), when);

    // No index record; the marker's own metadata hold only the time.
    const QString marked = folderPath(QStringLiteral("Marked"));
    // The marker object is one zero byte whose custom metadata carries only "modifiedTime". With
    // no index node, that time becomes the date, down to the 7 ms, and the colour stays empty.
    storage.putObject(StorageLayout::markerPath(marked).toStdString(), std::string(1, '\0'), "text/plain",
                      {{"modifiedTime", "2021-02-03T04:05:06.007"}});
    metadata = runTask(drive->folderMetadata(marked));
    ASSERT_TRUE(metadata.has_value());
    EXPECT_FALSE(metadata->colour.has_value());
    EXPECT_EQ(metadata->date.value_or(QDateTime()), QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6, 7)));

    // Nothing at all, and a path of blanks.
    metadata = runTask(drive->folderMetadata(folderPath(QStringLiteral("Missing"))));
    ASSERT_TRUE(metadata.has_value());
    EXPECT_FALSE(metadata->colour.has_value());
    EXPECT_FALSE(metadata->date.has_value());
    EXPECT_FALSE(runTask(drive->folderMetadata(QStringLiteral("   "))).has_value());
}

// On the device backend, the date comes from `.meta.json` when the file holds one. Otherwise it is
// the modification time of the folder's `.keep` marker.
TEST_F(EditLookupTest, DeviceMetadataThenTheMarkersTime)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Made"), QStringLiteral("#16a765"), QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
    std::optional<FolderMetadata> metadata = runTask(drive->folderMetadata(folderPath(QStringLiteral("Made"))));
    EXPECT_EQ(metadata->colour.value_or(QString()), QStringLiteral("#16a765"));
    EXPECT_EQ(metadata->date.value_or(QDateTime()), QDateTime(QDate(2020, 1, 2), QTime(3, 4)));

    // A metadata file without any date: the marker's modification time.
    const QString bare = localPath(folderPath(QStringLiteral("Bare")));
    writeFile(bare + QStringLiteral("/.meta.json"), "{\"folderColor\": \"#cabdbf\"}");
    writeFile(bare + QStringLiteral("/.keep"), QByteArray(1, '\0'));
    QFile marker(bare + QStringLiteral("/.keep"));
    // setFileTime needs an open file, so the marker is opened first.
    ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
    const QDateTime touched(QDate(2019, 7, 8), QTime(9, 10, 11));
    // A fixed time keeps the comparison independent of when the test runs.
    ASSERT_TRUE(marker.setFileTime(touched, QFileDevice::FileModificationTime));
    marker.close();
    metadata = runTask(drive->folderMetadata(folderPath(QStringLiteral("Bare"))));
    EXPECT_EQ(metadata->colour.value_or(QString()), QStringLiteral("#cabdbf"));
    EXPECT_EQ(metadata->date.value_or(QDateTime()), touched);
}

} // namespace
