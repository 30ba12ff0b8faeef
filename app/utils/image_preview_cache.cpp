/*
 * Serves previews from a cost-bounded QCache keyed by path and modification time, and decodes
 * missing ones on the global thread pool through readScaledImage. Requests join a deque that is
 * read from the back, and startNext launches jobs while fewer than maxParallel are running. Each
 * finished job stores its image or records a failure, emits ready, then starts the next job. The
 * pending and failed sets keep any one version of a file from loading twice.
 */
#include "utils/image_preview_cache.h"

#include "utils/scaled_image_reader.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>

namespace {

// About 64 MiB of decoded previews.
constexpr qsizetype cacheBytes = 64 * 1024 * 1024;

qsizetype costOf(const QImage &image)
{
    // An image reporting zero bytes still costs 1, so every entry counts against the cache's total
    // bound.
    return std::max<qsizetype>(1, image.sizeInBytes());
}

} // namespace

QString ImagePreviewCache::Key::text() const
{
    // Example: "/a.jpg" modified at 1000 ms gives "/a.jpg\n1000"; a newer modification time gives
    // a new key, so the changed file misses the cache and loads again.
    return path + QLatin1Char('\n') + QString::number(modified.toMSecsSinceEpoch());
}

ImagePreviewCache::ImagePreviewCache(int side, QObject *parent)
    : QObject(parent)
    , m_side(side)
    , m_previews(cacheBytes)
{
}

ImagePreviewCache::~ImagePreviewCache() = default;

QImage ImagePreviewCache::preview(const QString &path, const QDateTime &modified)
{
    Key key{path, modified};
    const QString id = key.text();
    if (const QImage *made = m_previews.object(id))
        return *made;
    if (!m_failed.contains(id) && !m_pending.contains(id)) {
        m_pending.insert(id);
        m_queue.push_back(std::move(key));
        startNext();
    }
    return {};
}

bool ImagePreviewCache::hasFailed(const QString &path, const QDateTime &modified) const
{
    return m_failed.contains(Key{path, modified}.text());
}

void ImagePreviewCache::startNext()
{
    while (m_running < maxParallel && !m_queue.empty()) {
        // Taken from the back: the request pushed last starts first.
        const Key key = std::move(m_queue.back());
        m_queue.pop_back();
        ++m_running;
        const int side = m_side;
        const QString path = key.path;
        auto read = [path, side] {
            // Formats without a reduced decode arrive whole: keep only what
            // the preview needs.
            const QImage image = readScaledImage(path, side);
            // Example: a 4000×3000 image with side 160 becomes 213×160; one whose shorter side is
            // already at most 160 is kept as read.
            if (image.isNull() || std::min(image.width(), image.height()) <= side)
                return image;
            return image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        };
        // Parented to the cache: a preview finished after the cache is gone
        // is dropped with its watcher.
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
            watcher->deleteLater();
            --m_running;
            const QString id = key.text();
            m_pending.remove(id);
            const QImage image = watcher->result();
            if (image.isNull())
                m_failed.insert(id);
            else
                m_previews.insert(id, new QImage(image), costOf(image));
            emit ready(key.path);
            startNext();
        });
        watcher->setFuture(QtConcurrent::run(read));
    }
}
