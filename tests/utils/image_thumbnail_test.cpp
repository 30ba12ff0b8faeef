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

#include <array>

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

QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            entries[n] = c;
        }
        return entries;
    }();
    const QByteArray body = type + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : body)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xffu] ^ (crc >> 8);
    return bigEndian(quint32(data.size())) + body + bigEndian(crc ^ 0xffffffffu);
}

QByteArray pngHeader(quint32 side, char colourType)
{
    QByteArray header = bigEndian(side) + bigEndian(side);
    header += char(8); // bit depth
    header += colourType;
    header += QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
}

// A PNG that announces `side` x `side` pixels and holds no pixel data.
QByteArray pngHeaderOnly(quint32 side)
{
    return pngHeader(side, 6) + pngChunk("IEND", {});
}

// A complete black PNG of `side` x `side` pixels, grey-scale or (with
// `alpha`) transparent RGBA, kept small: its rows are all zeros, written as
// one run of deflate back-references.
QByteArray blackPng(quint32 side, bool alpha = false)
{
    const quint64 channels = alpha ? 4 : 1;
    const quint64 raw = quint64(side) * (side * channels + 1); // a filter byte per row
    QByteArray deflated;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 value, int width) { // least significant bit first
        bits |= value << count;
        count += width;
        while (count >= 8) {
            deflated += char(bits & 0xffu);
            bits >>= 8;
            count -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    const auto code = [&](quint32 value, int width) {
        quint32 reversed = 0;
        for (int bit = 0; bit < width; ++bit)
            reversed |= ((value >> bit) & 1u) << (width - 1 - bit);
        put(reversed, width);
    };
    put(1, 1); // the last block
    put(1, 2); // fixed codes
    code(0x30, 8); // literal 0
    quint64 left = raw - 1;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    put(0, 7);  // to the byte boundary
    const quint32 adler = (quint32(raw % 65521u) << 16) | 1u;
    const QByteArray zlib = QByteArray("\x78\x01", 2) + deflated + bigEndian(adler);
    return pngHeader(side, alpha ? 6 : 0) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

// `jpeg` with an Exif segment holding only the orientation tag, placed
// right after the start marker as cameras write it.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("MM\x00\x2A", 4);                    // big-endian TIFF header
    tiff += bigEndian(8);                                  // the first directory follows
    tiff += QByteArray("\x00\x01", 2);                     // one entry
    tiff += QByteArray("\x01\x12\x00\x03", 4);             // Orientation, SHORT
    tiff += bigEndian(1);                                  // one value
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(2, '\0');                           // padding of the value
    tiff += bigEndian(0);                                  // no further directory
    const QByteArray body = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(body.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

TEST_F(ImageFixtures, ThumbnailIsTurnedUprightBeforeScaling)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    QFile stored(writeImage("stored.jpg", photo, "jpeg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray pixels = stored.readAll();

    // Orientation 6: the stored top-left corner belongs at the top right;
    // 8: at the bottom left.
    const QImage six = decoded(makeThumbnail(writeBytes("six.jpg", withExifOrientation(pixels, 6))));
    ASSERT_EQ(six.size(), QSize(120, 120));
    EXPECT_TRUE(isRed(six.pixel(110, 10)));
    EXPECT_FALSE(isRed(six.pixel(10, 10)));
    const QImage eight = decoded(makeThumbnail(writeBytes("eight.jpg", withExifOrientation(pixels, 8))));
    ASSERT_EQ(eight.size(), QSize(120, 120));
    EXPECT_TRUE(isRed(eight.pixel(10, 110)));
    EXPECT_FALSE(isRed(eight.pixel(10, 10)));
    // The fixture itself is sound: without the tag the corner stays put.
    const QImage plain = decoded(makeThumbnail(stored.fileName()));
    EXPECT_TRUE(isRed(plain.pixel(10, 10)));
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
    // The same size with every pixel in place: a PNG cannot be read at a
    // reduced size, and 400 million pixels are far beyond any scanner page.
    const QString huge = writeBytes("huge-complete.png", blackPng(20000));
    EXPECT_FALSE(makeThumbnail(huge));
    // The fixture itself is sound: the same picture at a readable size.
    const QImage small = decoded(makeThumbnail(writeBytes("small-complete.png", blackPng(300))));
    ASSERT_EQ(small.size(), QSize(120, 120));
    EXPECT_LT(qGray(small.pixel(60, 60)), 16);
}

// A scanner page that cannot be read at a reduced size still gets its
// thumbnail: 36 million RGBA pixels take 144 MB decoded, beyond the image
// reader's own default of 128 MB.
TEST_F(ImageFixtures, ALargeScannerPageGetsAThumbnail)
{
    const QImage page = decoded(makeThumbnail(writeBytes("scan.png", blackPng(6000, true))));
    ASSERT_EQ(page.size(), QSize(120, 120));
    // Transparent black sits on white.
    EXPECT_GT(qGray(page.pixel(60, 60)), 240);
}

TEST_F(ImageFixtures, AJpegCutShortGetsNoThumbnail)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QFile whole(writeImage("whole.jpg", photo, "jpeg", QImageIOHandler::TransformationRotate90));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    ASSERT_TRUE(makeThumbnail(whole.fileName()));
    // Cut in the picture data (its decoder would fill the rest with grey),
    // in the headers, and just before the end marker.
    for (const qsizetype length : {bytes.size() / 2, qsizetype(40), bytes.size() - 2})
        EXPECT_FALSE(makeThumbnail(writeBytes(QStringLiteral("cut-%1.jpg").arg(length), bytes.left(length))))
            << length;
    // Bytes after the end marker, as some cameras write, are no damage.
    EXPECT_TRUE(makeThumbnail(writeBytes("trailer.jpg", bytes + QByteArray(100 * 1024, '\0'))));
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
