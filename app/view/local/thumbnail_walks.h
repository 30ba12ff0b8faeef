#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The thumbnails of the local files page. After each listing the page walks
// its image entries: a thumbnail made before is handed out at once, the
// others are made one after another, each by a worker thread of its own
// that gets the path and gives back JPEG bytes. Made thumbnails stay cached
// by path for the life of this object (the page's); failures are told but
// not kept, so the next listing tries again.
//
// A walk of a folder the page no longer shows stops before its next
// thumbnail. Walks of the shown folder run side by side and never make the
// same picture twice at once.
class ThumbnailWalks : public QObject {
    Q_OBJECT
public:
    // Runs on a worker thread: the path in, the bytes or nothing out.
    using Worker = std::function<std::optional<QByteArray>(const QString &path)>;

    // Thumbnails made by imageThumbnail::makeThumbnail.
    explicit ThumbnailWalks(QObject *parent = nullptr);
    ThumbnailWalks(Worker worker, QObject *parent = nullptr);

    // Walks `paths`, the image entries of a listing of `folder` in list
    // order. The cached ones are announced before this returns.
    void walk(const QString &folder, const QStringList &paths);
    // The page shows `folder` now: walks of other folders stop.
    void showFolder(const QString &folder);

    std::optional<QByteArray> cached(const QString &path) const;
    // Walks that have not ended yet.
    int activeWalks() const { return int(m_walks.size()); }

signals:
    // A thumbnail for `path`, from the cache or freshly made.
    void ready(const QString &path, const QByteArray &bytes);
    // No thumbnail could be made for `path` (unreadable, not a picture,
    // damaged, too large, or the worker failed).
    void failed(const QString &path);

private:
    struct Walk {
        QString folder;
        QStringList paths;
        bool stopped = false;
    };

    QCoro::Task<> run(std::shared_ptr<Walk> walk);

    Worker m_worker;
    QHash<QString, QByteArray> m_cache;
    // The paths a worker is making now, for any walk.
    QSet<QString> m_making;
    QList<std::shared_ptr<Walk>> m_walks;
};
