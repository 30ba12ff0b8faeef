/*
 * Downloads, decodes and caches small profile pictures by URL, with at most maxParallel transfers
 * at once. request queues a URL unless it is cached, failed, refused or pending, and startNext
 * starts queued transfers. onReplyFinished checks the HTTP result and decodes the body on a pool
 * thread. settle stores the picture in the cost-bounded cache or records a failure time, then
 * emits finished. A failed URL may be fetched again after retryAfterMs, measured by an injectable
 * clock.
 */
#include "widgets/records/avatar_loader.h"

#include "widgets/records/add_logging.h"


#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

constexpr int maxRedirects = 5;
constexpr int transferTimeoutMs = 30000;
// Cache cost is in KiB: about 500 pictures of 128 px.
constexpr int cacheKiB = 32 * 1024;

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Decodes at most maxPixels, scaled so the shorter side is pictureSide.
QImage decodePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only the header has been read at this point, so an oversized or unreadable picture is
    // refused without being decoded.
    if (!size.isValid() || qint64(size.width()) * size.height() > AvatarLoader::maxPixels)
        return {};
    const int shorter = std::min(size.width(), size.height());
    if (shorter > AvatarLoader::pictureSide)
        reader.setScaledSize(size * (qreal(AvatarLoader::pictureSide) / shorter));
    return reader.read();
}

} // namespace

AvatarLoader::AvatarLoader(QObject *parent, Clock clock)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_pictures(cacheKiB)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        // The lambda shares the timer, so the timer lives as long as the clock.
        m_clock = [steady] { return steady->elapsed(); };
    }
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_network->setTransferTimeout(transferTimeoutMs);
}

AvatarLoader::~AvatarLoader() = default;

AvatarLoader &AvatarLoader::shared()
{
    static QPointer<AvatarLoader> loader;
    // The QPointer empties if the instance is destroyed, and the next call makes a new one under
    // the application object.
    if (!loader)
        loader = new AvatarLoader(QCoreApplication::instance());
    return *loader;
}

bool AvatarLoader::isFetchable(const QUrl &url)
{
    // Only https, or http to a loopback host, is fetched, and never a URL carrying credentials.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url.host()));
}

AvatarLoader::State AvatarLoader::state(const QString &url) const
{
    // A cached picture is reported before a recorded failure, and a failure before a pending
    // fetch.
    if (m_pictures.contains(url))
        return State::loaded;
    if (m_failedAt.contains(url) || m_refused.contains(url))
        return State::failed;
    if (m_pending.contains(url))
        return State::loading;
    return State::unknown;
}

QImage AvatarLoader::picture(const QString &url) const
{
    const QImage *picture = m_pictures.object(url);
    return picture ? *picture : QImage();
}

void AvatarLoader::request(const QString &url)
{
    const auto failed = m_failedAt.constFind(url);
    // An expired failure time is dropped, so the URL counts as unknown and is fetched again;
    // refused URLs stay refused.
    if (failed != m_failedAt.constEnd() && m_clock() - failed.value() >= retryAfterMs)
        m_failedAt.erase(failed);
    if (state(url) != State::unknown)
        return;
    if (!isFetchable(QUrl(url))) {
        m_refused.insert(url);
        emit finished(url);
        return;
    }
    m_pending.insert(url);
    m_queue.enqueue(url);
    startNext();
}

void AvatarLoader::startNext()
{
    while (m_running < maxParallel && !m_queue.isEmpty()) {
        const QString url = m_queue.dequeue();
        QNetworkRequest request{QUrl(url)};
        request.setMaximumRedirectsAllowed(maxRedirects);
        QNetworkReply *reply = m_network->get(request);
        ++m_running;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // The transfer is aborted as soon as the received or announced size exceeds
            // maxBodyBytes; the abort then finishes with an error.
            if (received > maxBodyBytes || total > maxBodyBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] { onReplyFinished(reply, url); });
    }
}

void AvatarLoader::onReplyFinished(QNetworkReply *reply, const QString &url)
{
    reply->deleteLater();
    --m_running;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcAdd).noquote() << "Avatar not loaded:" << QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
        settle(url, QImage());
        startNext();
        return;
    }
    const QByteArray bytes = reply->readAll();
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url] {
        watcher->deleteLater();
        settle(url, watcher->result());
        startNext();
    });
    // The decode runs on the global thread pool; the watcher delivers its result on this object's
    // thread, where settle and startNext run.
    watcher->setFuture(QtConcurrent::run(decodePicture, bytes));
}

void AvatarLoader::settle(const QString &url, const QImage &picture)
{
    m_pending.remove(url);
    if (picture.isNull())
        m_failedAt.insert(url, m_clock());
    else
        m_pictures.insert(url, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
    emit finished(url);
}
