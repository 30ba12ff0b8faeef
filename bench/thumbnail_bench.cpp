// The thumbnails of the local files page, made the way the page makes them:
// one walk over a folder's pictures, one worker at a time, each handed a
// path and handing back JPEG bytes. Prints the time, the counts and the
// peak memory, one figure per line.
//
//   thumbnail_bench make <folder> <count> <width> <height>
//       writes <count> different camera-like JPEGs of that size
//   thumbnail_bench walk <folder>
//       makes the thumbnails of every .jpg in <folder>
//
// The exit code of a walk is 1 when a picture got no thumbnail.

#include "bench_support.h"
#include "view/local/thumbnail_walks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

using BenchSupport::peakRssKib;

namespace {

// Smooth light and shade with fine grain, so the files come out about as
// large as a camera's.
QImage cameraLike(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient light(size.width() * random.bounded(1.0), size.height() * random.bounded(1.0), size.width() * 0.8);
    light.setColorAt(0, QColor::fromHsv(random.bounded(360), 90, 240));
    light.setColorAt(1, QColor::fromHsv(random.bounded(360), 160, 60));
    painter.fillRect(image.rect(), light);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120, 200, 70));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                            random.bounded(size.width() / 6) + 20, random.bounded(size.height() / 6) + 20);
    }
    painter.end();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(random.bounded(25u)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
}

int make(const QString &folder, int count, QSize size)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImageWriter writer(QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), "jpeg");
        writer.setQuality(90);
        if (!writer.write(cameraLike(size, quint32(i + 1)))) {
            std::fprintf(stderr, "thumbnail_bench: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}

int walk(QCoreApplication &app, const QString &folder)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths.append(QDir(folder).filePath(name));
    const long baselineKb = peakRssKib();

    ThumbnailWalks walks;
    int made = 0;
    qint64 firstMs = -1;
    QElapsedTimer clock;
    QObject::connect(&walks, &ThumbnailWalks::ready, &app, [&](const QString &, const QByteArray &) {
        if (firstMs < 0)
            firstMs = clock.elapsed();
        ++made;
    });
    // The walk ends when its last worker has answered.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (walks.activeWalks() == 0)
            app.quit();
    });
    clock.start();
    walks.walk(folder, paths);
    poll.start(1);
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    std::printf("pictures=%lld\n", static_cast<long long>(paths.size()));
    std::printf("made=%d\n", made);
    std::printf("seconds=%.3f\n", seconds);
    std::printf("first_ms=%lld\n", static_cast<long long>(firstMs));
    std::printf("per_second=%.1f\n", seconds > 0 ? made / seconds : 0.0);
    std::printf("baseline_rss_kb=%ld\n", baselineKb);
    std::printf("peak_rss_kb=%ld\n", peakRssKib());
    return made == paths.size() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=false"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 5 && args[0] == QLatin1String("make"))
        return make(args[1], args[2].toInt(), QSize(args[3].toInt(), args[4].toInt()));
    if (args.size() == 2 && args[0] == QLatin1String("walk"))
        return walk(app, args[1]);
    std::fprintf(stderr, "usage: thumbnail_bench make <folder> <count> <width> <height> | walk <folder>\n");
    return 2;
}
