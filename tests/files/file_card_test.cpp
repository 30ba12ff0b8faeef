/*
 * Tests how file rows find and paint their previews. FileListModel gives a picture path only for
 * device storage with a root, made from the root plus the item's storage path. The paint fixture
 * writes real files under a temporary root, paints the first row again and again until the card no
 * longer has a pending picture, and samples the colour at the middle of the thumbnail square.
 */
#include "model/storage/storage_item.h"
#include "view/details/file_list_model.h"
#include "view/details/modern_file_card.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

StorageItem item(const char *name)
{
    // The storage path is a fixed folder plus the name; the model joins it to its root.
    return StorageItem{.name = QString::fromLatin1(name), .path = QStringLiteral("42/Anna/Scans/") + name};
}

TEST(FileListModelTest, OnlyDevicePicturesHavePreviewPaths)
{
    FileListModel model;
    model.setFiles({item("scan.png"), item("photo.webp"), item("report.pdf")});
    model.setSource(StorageBackend::cloud, QStringLiteral("/root"));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(model.picturePath(row).has_value()) << row;

    // Device storage without a root gives no preview path either.
    model.setSource(StorageBackend::device, std::nullopt);
    EXPECT_FALSE(model.picturePath(0).has_value());

    model.setSource(StorageBackend::device, QStringLiteral("/root"));
    EXPECT_EQ(model.picturePath(0), QStringLiteral("/root/42/Anna/Scans/scan.png"));
    EXPECT_EQ(model.picturePath(1), QStringLiteral("/root/42/Anna/Scans/photo.webp"));
    // The PDF gets no preview path even with a root.
    EXPECT_FALSE(model.picturePath(2).has_value());
}

class FileCardPaintTest : public ::testing::Test {
protected:
    FileCardPaintTest()
    {
        // Pointing the model at the temporary directory lets write() put real files where
        // picturePath looks.
        model.setSource(StorageBackend::device, root.path());
    }

    void write(const QString &storagePath, const QByteArray &bytes) const
    {
        const QString path = QDir(root.path()).filePath(storagePath);
        // Parent folders are created first, because opening the file would fail without them.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The colour in the middle of the row's picture square once nothing is
    // being made any more.
    QColor thumbnailMiddle()
    {
        const QRect rect(0, 0, 1000, ModernFileCard::rowHeight + ModernFileCard::rowGap);
        QImage canvas(rect.size(), QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.rect = rect;
            // startPaint is called before each paint pass, and the loop repaints until
            // paintedPendingPicture turns false or 5 s pass.
            card.startPaint();
            card.paint(&painter, option, model.index(0));
        };
        paint();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                paint();
                return !card.paintedPendingPicture();
            },
            5000));
        return canvas.pixelColor(ModernFileCard::geometry(rect).thumbnail.center().toPoint());
    }

    QTemporaryDir root;
    FileListModel model;
    ModernFileCard card;
};

TEST_F(FileCardPaintTest, ADevicePictureShowsItselfOnceItsPreviewIsMade)
{
    // A wide all-red picture; the loose colour thresholds below still hold after scaling into the
    // thumbnail square.
    QImage red(400, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    write(QStringLiteral("42/Anna/Scans/scan.png"), png);
    model.setFiles({item("scan.png")});
    const QColor middle = thumbnailMiddle();
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
}

TEST_F(FileCardPaintTest, APictureThatCannotBeReadShowsTheKindTile)
{
    // Bytes that do not decode as an image.
    write(QStringLiteral("42/Anna/Scans/scan.png"), "not a picture");
    model.setFiles({item("scan.png")});
    const QColor middle = thumbnailMiddle();
    // The picture tile: indigo at 10 % on white, or its indigo icon.
    EXPECT_NE(middle, QColor(Qt::white));
    EXPECT_GT(middle.blue(), middle.red());
}

} // namespace
