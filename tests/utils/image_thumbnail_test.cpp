#include "utils/image_preview_cache.h"
#include "utils/image_thumbnail.h"
#include "utils/scaled_image_reader.h"

#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using imageThumbnail::bilinearScaled;
using imageThumbnail::makeThumbnail;

class ImageFixtures : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QString writeImage(const QString &name, const QImage &image, const char *format,
                       QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
    {
        QImageWriter writer(path(name), format);
        writer.setTransformation(transformation);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path(name);
    }

    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

QImage decoded(const std::optional<QByteArray> &bytes)
{
    return bytes ? QImage::fromData(*bytes, "JPEG") : QImage();
}

bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }
bool isBlue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60; }

// A PNG that announces `side` x `side` pixels and holds no pixel data.
QByteArray pngHeaderOnly(quint32 side)
{
    auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray body = type + data;
        quint32 crc = 0xffffffffu;
        for (const char byte : body) {
            crc ^= static_cast<quint8>(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xffffffffu;
        QByteArray out(4, '\0');
        qToBigEndian(static_cast<quint32>(data.size()), out.data());
        out += body;
        QByteArray crcBytes(4, '\0');
        qToBigEndian(crc, crcBytes.data());
        return out + crcBytes;
    };
    QByteArray header(13, '\0');
    qToBigEndian(side, header.data());
    qToBigEndian(side, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", {});
}

TEST_F(ImageFixtures, ThumbnailIsTurnedUprightBeforeScaling)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    // Orientation 6: the stored top-left corner belongs at the top right.
    const QImage thumbnail =
        decoded(makeThumbnail(writeImage("turned.jpg", photo, "jpeg", QImageIOHandler::TransformationRotate90)));
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    EXPECT_TRUE(isRed(thumbnail.pixel(110, 10)));
    EXPECT_FALSE(isRed(thumbnail.pixel(10, 10)));
}

TEST_F(ImageFixtures, ThumbnailIsStretchedToTheSquare)
{
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            wide.setPixel(x, y, qRgb(255, 0, 0));
    const QImage thumbnail = decoded(makeThumbnail(writeImage("wide.png", wide, "png")));
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    EXPECT_TRUE(isRed(thumbnail.pixel(20, 100)));
    EXPECT_TRUE(isBlue(thumbnail.pixel(100, 20)));
}

TEST_F(ImageFixtures, ContentDecidesNotTheName)
{
    QImage small(30, 30, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    const QString pngNamedJpg = writeImage("photo.jpg", small, "png");
    const QImage thumbnail = decoded(makeThumbnail(pngNamedJpg));
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    // Transparent parts sit on white, not on black.
    EXPECT_GT(qGray(thumbnail.pixel(60, 60)), 240);

    EXPECT_FALSE(makeThumbnail(writeBytes("notes.png", "just some text, not a picture")));
    EXPECT_FALSE(makeThumbnail(path("missing.jpg")));
}

TEST_F(ImageFixtures, AHugePictureFailsWithoutDecodingWhole)
{
    EXPECT_FALSE(makeThumbnail(writeBytes("huge.png", pngHeaderOnly(20000))));
}

TEST_F(ImageFixtures, AJpegIsDecodedAtAReducedSize)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(qRgb(10, 120, 30));
    const QString file = writeImage("camera.jpg", photo, "jpeg");
    const QImage read = readScaledImage(file, 120);
    ASSERT_FALSE(read.isNull());
    EXPECT_GE(std::min(read.width(), read.height()), 120);
    EXPECT_LE(read.width(), 1000);
    EXPECT_TRUE(makeThumbnail(file));
}

TEST(Bilinear, SamplesAtTheScaledPositionAndBlendsEveryChannel)
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(0, 0, 0, 0));
    source.setPixel(1, 0, qRgba(200, 100, 40, 255));
    source.setPixel(0, 1, qRgba(100, 0, 0, 255));
    source.setPixel(1, 1, qRgba(0, 200, 0, 255));
    const QImage out = bilinearScaled(source, QSize(4, 4));
    ASSERT_EQ(out.size(), QSize(4, 4));
    EXPECT_EQ(out.pixel(0, 0), qRgba(0, 0, 0, 0));
    // (1, 0) samples x = 0.5: halfway along the top row.
    EXPECT_EQ(out.pixel(1, 0), qRgba(100, 50, 20, 128));
    // (1, 1) samples (0.5, 0.5): the mean of all four.
    EXPECT_EQ(out.pixel(1, 1), qRgba(75, 75, 10, 191));
    // (3, 3) samples (1.5, 1.5), clamped to the last pixel.
    EXPECT_EQ(out.pixel(3, 3), qRgba(0, 200, 0, 255));
}

TEST_F(ImageFixtures, PreviewsAreMadeOnceAndAgainWhenTheFileChanges)
{
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = writeImage("card.png", picture, "png");
    const QString broken = writeBytes("broken.jpg", "not a picture");
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(1'000'000);

    ImagePreviewCache cache(48);
    QSignalSpy ready(&cache, &ImagePreviewCache::ready);
    EXPECT_TRUE(cache.preview(file, first).isNull());
    EXPECT_TRUE(cache.preview(broken, first).isNull());
    QTRY_COMPARE(ready.count(), 2);
    const QImage made = cache.preview(file, first);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made.height(), 48); // kept small, never the whole picture
    EXPECT_TRUE(cache.preview(broken, first).isNull());

    // A failed file is not read again until it changes; a changed file is.
    const QDateTime later = first.addSecs(60);
    EXPECT_TRUE(cache.preview(file, later).isNull());
    QTRY_COMPARE(ready.count(), 3);
    EXPECT_FALSE(cache.preview(file, later).isNull());
}

} // namespace
