#pragma once

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <coroutine>
#include <deque>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The pictures of spreadsheet picture cells, shared by every editor. A cell
// text is a picture only when the image decoder makes one of it: a
// "file://" reference is read from that file, an https address (http only
// on loopback hosts) is fetched from exactly that address through a disk
// cache, a few at a time; anything else fails. Pictures decode off the UI
// thread at the size they are shown, and thumbnails stay in a bounded cache.
// A thumbnail that failed is tried again when its cell is drawn once a
// minute has passed since it failed (a file copied in later, a network that
// came back).
class SheetPictureLoader : public QObject {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // A 50 pixel thumbnail at twice the pixel density.
    static constexpr int thumbnailSide = 100;
    static constexpr int maxNetworkLoads = 4;
    static constexpr qint64 maxBodyBytes = 40 * 1024 * 1024;
    static constexpr qint64 retryAfterMs = 60 * 1000;

    // `diskCacheFolder`: where fetched pictures are kept; none when empty.
    // `clock`: a steady clock when none is given.
    explicit SheetPictureLoader(const QString &diskCacheFolder, QObject *parent = nullptr, Clock clock = Clock());
    ~SheetPictureLoader() override;

    // The application's loader, owned by the application object.
    static SheetPictureLoader &shared();

    // The file a "file://" reference names, the prefix stripped and nothing
    // decoded ("#", "%" and spaces are part of the name); nothing for other
    // texts.
    static std::optional<QString> localPath(const QString &address);

    // The thumbnail's state; asking starts its load when it has none, or
    // when it failed a minute ago or longer.
    State thumbnailState(const QString &address);
    // A square thumbnail, cropped to cover; null unless loaded.
    QImage thumbnail(const QString &address) const;

    // The picture whose shorter side covers `coverSide` (never enlarged);
    // null when it cannot be loaded.
    QCoro::Task<QImage> picture(QString address, int coverSide);

signals:
    void thumbnailReady(const QString &address);

private:
    QCoro::Task<> loadThumbnail(QString address);
    // `square`: cropped to a thumbnail.
    QCoro::Task<QImage> load(QString address, int coverSide, bool square);
    QCoro::Task<std::optional<QByteArray>> fetch(QString address);
    // A network load ended: its place goes to the longest waiting one.
    void endNetworkLoad();

    // Suspends a fetch until a network load hands its place over.
    struct NetworkTurn {
        SheetPictureLoader *loader;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { loader->m_waiting.push_back(waiter); }
        void await_resume() const {}
    };

    // Decodes run here rather than in the global pool, which painting
    // itself uses: a pool busy with photos would stall every paint.
    QThreadPool m_decoders;
    QNetworkAccessManager *m_network;
    QCache<QString, QImage> m_thumbnails;
    QSet<QString> m_loading;
    // When each failed thumbnail failed.
    QHash<QString, qint64> m_failed;
    Clock m_clock;
    int m_networkLoads = 0;
    std::deque<std::coroutine_handle<>> m_waiting;
};
