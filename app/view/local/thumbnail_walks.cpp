/*
 * Thumbnails are handed out from a path cache, and the missing ones are made by one coroutine per
 * walk. Each coroutine makes its paths one at a time through runBlocking. All walks share
 * m_making, so a path already being made by one walk is skipped by the others, and that other walk
 * announces it. showFolder sets the stopped flag that a walk checks before each path. Made bytes
 * go into m_cache and out through ready; a failure only emits failed, so the path is tried again
 * on a later walk.
 */
#include "view/local/thumbnail_walks.h"

#include "utils/blocking_job.h"
#include "utils/image_thumbnail.h"

#include <QPointer>

ThumbnailWalks::ThumbnailWalks(QObject *parent)
    : ThumbnailWalks(Worker(imageThumbnail::makeThumbnail), parent)
{
}

ThumbnailWalks::ThumbnailWalks(Worker worker, QObject *parent)
    : QObject(parent)
    , m_worker(std::move(worker))
{
}

void ThumbnailWalks::walk(const QString &folder, const QStringList &paths)
{
    // Walks of other folders are stopped before this one starts.
    showFolder(folder);
    QStringList missing;
    for (const QString &path : paths) {
        if (const auto hit = m_cache.constFind(path); hit != m_cache.cend())
            emit ready(path, *hit);
        else
            missing.append(path);
    }
    if (missing.isEmpty())
        return;
    // The walk is shared between m_walks and the coroutine, so a stop set by showFolder reaches
    // the running loop; it holds only the uncached paths.
    auto walk = std::make_shared<Walk>(Walk{folder, missing});
    m_walks.append(walk);
    (void)run(walk);
}

void ThumbnailWalks::showFolder(const QString &folder)
{
    for (const std::shared_ptr<Walk> &walk : std::as_const(m_walks)) {
        if (walk->folder != folder)
            walk->stopped = true;
    }
}

std::optional<QByteArray> ThumbnailWalks::cached(const QString &path) const
{
    if (const auto hit = m_cache.constFind(path); hit != m_cache.cend())
        return *hit;
    return std::nullopt;
}

QCoro::Task<> ThumbnailWalks::run(std::shared_ptr<Walk> walk)
{
    // This lets the loop tell, after each await, whether this object was destroyed meanwhile.
    const QPointer<ThumbnailWalks> self(this);
    for (const QString &path : std::as_const(walk->paths)) {
        if (walk->stopped)
            break;
        // Another walk has made it meanwhile, or is making it now.
        if (m_cache.contains(path) || m_making.contains(path))
            continue;
        m_making.insert(path);
        // The lambda gets its own copy of the worker, so the blocking job does not read the
        // member.
        const Worker worker = m_worker;
        const auto job = [worker, path] { return worker(path); };
        std::optional<QByteArray> bytes;
        try {
            bytes = co_await runBlocking(job);
        } catch (...) {
            // A failing worker is one more picture without a thumbnail.
        }
        // Made after the page closed: dropped.
        if (!self)
            co_return;
        // This is reached only when this object still exists, so the path is unmarked before its
        // result is announced.
        m_making.remove(path);
        if (!bytes) {
            emit failed(path);
            continue;
        }
        m_cache.insert(path, *bytes);
        emit ready(path, *bytes);
    }
    // The walk leaves m_walks when all its paths are done or when it stops early, so activeWalks
    // drops.
    m_walks.removeOne(walk);
}
