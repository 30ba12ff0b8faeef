#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

// Small previews of pictures on the device for list rows and cards: decoded
// at a reduced size off the UI thread, a few at a time, and kept in a bounded
// cache keyed by path and modification time, so a changed file is read again
// and an unchanged one never twice. Painting code asks for a preview, draws
// a placeholder while it is null, and repaints on `ready`.
class ImagePreviewCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maxParallel = 2;

    // `side`: the shorter side a preview must cover, in device pixels.
    explicit ImagePreviewCache(int side, QObject *parent = nullptr);
    ~ImagePreviewCache() override;

    // The preview when it is made; otherwise null, and a load starts unless
    // one is queued, running, or already failed for this version of the file.
    // The newest request is served first, so visible rows come before rows
    // scrolled past.
    QImage preview(const QString &path, const QDateTime &modified);
    // This version of the file could not be made into a preview.
    bool hasFailed(const QString &path, const QDateTime &modified) const;

signals:
    // The preview of `path` is made, or cannot be made.
    void ready(const QString &path);

private:
    struct Key {
        QString path;
        QDateTime modified;
        QString text() const;
    };

    void startNext();

    const int m_side;
    QCache<QString, QImage> m_previews;
    QSet<QString> m_failed;
    QSet<QString> m_pending;
    std::deque<Key> m_queue;
    int m_running = 0;
};
