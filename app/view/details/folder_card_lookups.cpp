/*
 * Supplies each folder row's colour, date and thumbnail, caching one look per path. On the cloud a
 * look is built at once. On the device the path is queued and read on a worker through
 * QtConcurrent, at most maxParallel at a time. A generation counter, bumped by clear, lets finish
 * drop answers that belong to an earlier set of rows. pendingChanged fires only when the count of
 * waiting rows moves between none and some.
 */
#include "view/details/folder_card_lookups.h"

#include "controller/folder_metadata_reader.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "view/details/details_logging.h"
#include "view/details/folder_color.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

FolderCardLook lookOf(const FolderMetadata &metadata)
{
    FolderCardLook look;
    look.isLoading = false;
    // A missing colour falls back to the indigo #6366F1, and a missing date becomes the current
    // time, so only a failed look shows no date.
    look.colour = parseFolderColor(metadata.colour ? metadata.colour : QStringLiteral("#6366F1"));
    look.date = metadata.date ? *metadata.date : QDateTime::currentDateTime();
    look.thumbnail = metadata.thumbnail;
    look.thumbnailModified = metadata.thumbnailModified;
    return look;
}

FolderCardLook failedLook()
{
    FolderCardLook look;
    look.isLoading = false;
    return look;
}

} // namespace

FolderCardLookups::FolderCardLookups(QObject *parent)
    : QObject(parent)
{
}

void FolderCardLookups::setSource(StorageBackend backend, const std::optional<QString> &deviceRoot)
{
    if (backend == m_backend && deviceRoot == m_deviceRoot)
        return;
    m_backend = backend;
    m_deviceRoot = deviceRoot;
    clear();
}

FolderCardLook FolderCardLookups::look(const StorageFolder &folder)
{
    // A cached look is returned even while it still loads, so asking again never queues the same
    // path twice.
    const auto known = m_looks.constFind(folder.path);
    if (known != m_looks.constEnd())
        return *known;
    FolderCardLook look;
    // An empty path is not read and gets the failed look.
    if (folder.path.isEmpty()) {
        look = failedLook();
    } else if (m_backend == StorageBackend::cloud) {
        look = lookOf(FolderMetadata());
    } else {
        // On the device a loading placeholder is kept now, and the pending count includes it until
        // its answer arrives.
        m_queue.push_back(folder.path);
        setPending(m_pending + 1);
    }
    // Stored even while loading; finish accepts an answer only while its path is still in this
    // table.
    m_looks.insert(folder.path, look);
    startNext();
    return look;
}

void FolderCardLookups::clear()
{
    // Bumping the generation makes finish ignore lookups started before; those still running free
    // their slot when they end.
    ++m_generation;
    m_looks.clear();
    m_queue.clear();
    setPending(0);
}

void FolderCardLookups::setPending(int pending)
{
    const bool was = hasPending();
    m_pending = pending;
    if (was != hasPending())
        emit pendingChanged(hasPending());
}

void FolderCardLookups::startNext()
{
    while (m_running < maxParallel && !m_queue.empty()) {
        // The back of the deque is the newest ask, so rows that came into view last load first.
        const QString path = m_queue.back();
        m_queue.pop_back();
        ++m_running;
        // Root and generation are copied, so the worker never reads the object's members while the
        // page changes them.
        const std::optional<QString> root = m_deviceRoot;
        const quint64 generation = m_generation;
        auto read = [root, path]() -> FolderCardLook {
            try {
                // The throw is caught below, so a missing root gives the failed look like any read
                // error.
                if (!root)
                    throw AppException(QStringLiteral("Device root not initialized"));
                return lookOf(FolderMetadataReader::readDeviceCard(*root, path));
            } catch (...) {
                qCDebug(lcDetails).noquote() << QStringLiteral("Metadata load error: %1")
                                                  .arg(failureText(std::current_exception()));
                return failedLook();
            }
        };
        // Parented to the lookups: an answer arriving after the page is gone
        // is dropped with its watcher.
        auto *watcher = new QFutureWatcher<FolderCardLook>(this);
        connect(watcher, &QFutureWatcher<FolderCardLook>::finished, this, [this, watcher, generation, path] {
            watcher->deleteLater();
            finish(generation, path, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(read));
    }
}

void FolderCardLookups::finish(quint64 generation, const QString &path, const FolderCardLook &look)
{
    --m_running;
    // A stale or dropped answer is ignored, but startNext still runs to fill the freed slot.
    if (generation == m_generation && m_looks.contains(path)) {
        m_looks.insert(path, look);
        setPending(m_pending - 1);
        emit ready(path);
    }
    startNext();
}
