#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Loads record pictures for the cards, once per address: a picture is
// fetched at most once while it is cached, at most six at a time, decoded
// off the UI thread at a small size, and kept in a bounded cache. Only https
// addresses (http only on loopback hosts) are fetched, redirects stay on the
// same origin, and a body over the size cap or a picture of absurd
// dimensions counts as a failure. A failed address is tried again when it is
// asked for a minute or more after it failed; one that may not be fetched
// never is.
class AvatarLoader : public QObject {
    Q_OBJECT
public:
    enum class State { unknown, loading, loaded, failed };
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr qint64 retryAfterMs = 60 * 1000;

    // The shortest side of a cached picture, enough for the largest avatar
    // at twice the pixel density.
    static constexpr int pictureSide = 128;
    static constexpr qint64 maxBodyBytes = 8 * 1024 * 1024;
    static constexpr qint64 maxPixels = 25'000'000;
    static constexpr int maxParallel = 6;

    // Without a clock the loader uses a steady clock of its own.
    explicit AvatarLoader(QObject *parent = nullptr, Clock clock = Clock());
    ~AvatarLoader() override;

    // The application's loader, owned by the application object.
    static AvatarLoader &shared();

    static bool isFetchable(const QUrl &url);

    State state(const QString &url) const;
    // The picture of a loaded address; null otherwise.
    QImage picture(const QString &url) const;
    // Starts loading `url` unless it is loaded, loading, or failed less than
    // a minute ago.
    void request(const QString &url);

signals:
    // The address is now loaded or failed.
    void finished(const QString &url);

private:
    void startNext();
    void onReplyFinished(QNetworkReply *reply, const QString &url);
    void settle(const QString &url, const QImage &picture);

    QNetworkAccessManager *m_network;
    QCache<QString, QImage> m_pictures;
    Clock m_clock;
    QHash<QString, qint64> m_failedAt;
    QSet<QString> m_refused;
    QSet<QString> m_pending; // queued or running
    QQueue<QString> m_queue;
    int m_running = 0;
};
