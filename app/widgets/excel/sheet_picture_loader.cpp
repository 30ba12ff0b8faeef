#include "widgets/excel/sheet_picture_loader.h"

#include "utils/scaled_image_reader.h"
#include "widgets/records/avatar_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetwork>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

constexpr int transferTimeoutMs = 30000;
constexpr int maxRedirects = 5;
// 200 MiB for fetched responses on disk.
constexpr qint64 diskCacheBytes = 200LL * 1024 * 1024;
// Cost in KiB: about 1,600 thumbnails.
constexpr int thumbnailCacheKiB = 64 * 1024;
const QLatin1String filePrefix("file://");

// Scales until the shorter side is thumbnailSide, then crops the centre. For example, 400×200
// becomes 200×100 and is cropped from x 50 to 100×100.
QImage squareThumbnail(QImage image)
{
    const int side = SheetPictureLoader::thumbnailSide;
    if (image.isNull())
        return image;
    image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

// QBuffer needs a non-const array, hence the local copy of the bytes.
QImage decodedBytes(const QByteArray &bytes, int coverSide)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readScaledImage(&buffer, coverSide);
}

// Never enlarges. For example, 3000×2000 with coverSide 500 becomes 750×500, while 400×300 is
// returned as it is.
QImage coveringAtMost(QImage image, int coverSide)
{
    if (image.isNull() || std::min(image.width(), image.height()) <= coverSide)
        return image;
    return image.scaled(coverSide, coverSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

} // namespace

SheetPictureLoader::SheetPictureLoader(const QString &diskCacheFolder, QObject *parent, Clock clock)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_thumbnails(thumbnailCacheKiB)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        // The shared pointer keeps the timer alive inside the copied clock function.
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
    // Half the ideal thread count, but never fewer than two decoders.
    m_decoders.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_network->setTransferTimeout(transferTimeoutMs);
    if (!diskCacheFolder.isEmpty()) {
        auto *cache = new QNetworkDiskCache(m_network);
        cache->setCacheDirectory(diskCacheFolder);
        cache->setMaximumCacheSize(diskCacheBytes);
        m_network->setCache(cache);
    }
}

SheetPictureLoader::~SheetPictureLoader() = default;

SheetPictureLoader &SheetPictureLoader::shared()
{
    // The pointer turns null once the application object destroys the loader; the next call then
    // makes a new one.
    static QPointer<SheetPictureLoader> loader;
    if (!loader) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        loader = new SheetPictureLoader(cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("sheet-pictures")),
                                        QCoreApplication::instance());
    }
    return *loader;
}

std::optional<QString> SheetPictureLoader::localPath(const QString &address)
{
    if (!address.startsWith(filePrefix) || address.size() == filePrefix.size())
        return std::nullopt;
    return address.mid(filePrefix.size());
}

SheetPictureLoader::State SheetPictureLoader::thumbnailState(const QString &address)
{
    if (m_thumbnails.contains(address))
        return State::loaded;
    if (const auto failed = m_failed.constFind(address); failed != m_failed.cend()) {
        // For example, a failure at 10,000 ms still reports failed at 50,000 ms; at 70,000 ms it
        // is erased and the load starts again.
        if (m_clock() - *failed < retryAfterMs)
            return State::failed;
        m_failed.erase(failed);
    }
    // A cell repainted during its load does not start a second one. The task is not awaited, so
    // its result arrives only through thumbnailReady.
    if (!m_loading.contains(address)) {
        m_loading.insert(address);
        (void)loadThumbnail(address);
    }
    return State::loading;
}

QImage SheetPictureLoader::thumbnail(const QString &address) const
{
    const QImage *made = m_thumbnails.object(address);
    return made ? *made : QImage();
}

QCoro::Task<> SheetPictureLoader::loadThumbnail(QString address)
{
    // The coroutine may resume after the loader is gone; the guard keeps it from touching members
    // then.
    const QPointer<SheetPictureLoader> self(this);
    QImage image;
    try {
        image = co_await load(address, thumbnailSide, true);
    } catch (...) {
        image = QImage();
    }
    if (!self)
        co_return;
    m_loading.remove(address);
    if (image.isNull())
        m_failed.insert(address, m_clock());
    else
        m_thumbnails.insert(address, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    // Emitted for failures too, so a cell waiting on a load repaints either way.
    emit thumbnailReady(address);
}

QCoro::Task<QImage> SheetPictureLoader::picture(QString address, int coverSide)
{
    return load(std::move(address), coverSide, false);
}

// Decoding and scaling both run on a worker.
QCoro::Task<QImage> SheetPictureLoader::load(QString address, int coverSide, bool square)
{
    const auto finish = [coverSide, square](QImage image) {
        return square ? squareThumbnail(std::move(image)) : coveringAtMost(std::move(image), coverSide);
    };
    // Local files skip the network and its request limit.
    if (const std::optional<QString> path = localPath(address)) {
        const QString file = *path;
        auto read = [file, coverSide, finish] { return finish(readScaledImage(file, coverSide)); };
        QFuture<QImage> decoded = QtConcurrent::run(&m_decoders, read);
        co_return co_await decoded;
    }
    const std::optional<QByteArray> bytes = co_await fetch(address);
    if (!bytes)
        co_return QImage();
    // The worker gets its own copy of the bytes.
    const QByteArray data = *bytes;
    auto decode = [data, coverSide, finish] { return finish(decodedBytes(data, coverSide)); };
    QFuture<QImage> decoded = QtConcurrent::run(&m_decoders, decode);
    co_return co_await decoded;
}

QCoro::Task<std::optional<QByteArray>> SheetPictureLoader::fetch(QString address)
{
    const QUrl url(address);
    if (!AvatarLoader::isFetchable(url))
        co_return std::nullopt;
    // A free slot is taken at once. Otherwise the fetch waits in the queue and inherits a finished
    // load's slot, so the count is not raised again.
    if (m_networkLoads < maxNetworkLoads) {
        ++m_networkLoads;
    } else {
        // Named: a temporary awaiter is destroyed twice by g++ 12.
        NetworkTurn turn{this};
        co_await turn;
    }
    const QPointer<SheetPictureLoader> self(this);
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(maxRedirects);
    // A cached response is used when one exists, before asking the network.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_network->get(request);
    // Aborts once the received or announced size passes maxBodyBytes. The aborted reply ends with
    // an error, which gives nothing below.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxBodyBytes || total > maxBodyBytes)
            reply->abort();
    });
    co_await qCoro(reply).waitForFinished();
    reply->deleteLater();
    if (!self)
        co_return std::nullopt;
    // Run before the error and status checks, so failed requests also give up their slot.
    endNetworkLoad();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Non-2xx statuses count as failures, and so does a missing status, which reads as 0.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    co_return reply->readAll();
}

void SheetPictureLoader::endNetworkLoad()
{
    // With no waiter the slot is freed; otherwise it passes straight to the waiter and the count
    // stays unchanged.
    if (m_waiting.empty()) {
        --m_networkLoads;
        return;
    }
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    // Resumed from the event loop, not from inside the ending load.
    QTimer::singleShot(0, this, [next] { next.resume(); });
}
