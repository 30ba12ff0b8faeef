#pragma once

#include "controller/storage_backend.h"
#include "model/storage/storage_folder.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <optional>

// What a folder row shows of its folder's metadata.
struct FolderCardLook {
    bool isLoading = true;
    QColor colour = Qt::black;
    // None: "-".
    std::optional<QDateTime> date;
    std::optional<QString> thumbnail;
    QDateTime thumbnailModified;
};

// The folder rows' metadata lookups. A row's lookup starts the first time
// the row asks for its look and runs once; its answer is kept by path until
// the rows are read again. On the cloud nothing is read (#6366F1 and now);
// on the device the folder's ".meta.json" and first picture are read on a
// worker, a few at a time, the newest ask first. A lookup that fails gives
// the black tile without a date.
class FolderCardLookups : public QObject {
    Q_OBJECT
public:
    static constexpr int maxParallel = 2;
    static inline const QColor cloudColour{0x63, 0x66, 0xF1};

    explicit FolderCardLookups(QObject *parent = nullptr);

    // Where the lookups read from; a change reads every row again.
    void setSource(StorageBackend backend, const std::optional<QString> &deviceRoot);
    // The row's look; the first ask starts its lookup.
    FolderCardLook look(const StorageFolder &folder);
    // Forgets every answer, so each row reads its folder again when it is
    // next shown; lookups still running are dropped.
    void clear();
    // Whether a row still waits for its lookup (its look is loading).
    bool hasPending() const { return m_pending > 0; }

signals:
    // The lookup of `path` has answered.
    void ready(const QString &path);
    void pendingChanged(bool pending);

private:
    void startNext();
    void finish(quint64 generation, const QString &path, const FolderCardLook &look);
    void setPending(int pending);

    StorageBackend m_backend = StorageBackend::cloud;
    std::optional<QString> m_deviceRoot;
    QHash<QString, FolderCardLook> m_looks;
    std::deque<QString> m_queue;
    int m_running = 0;
    int m_pending = 0;
    quint64 m_generation = 0;
};
