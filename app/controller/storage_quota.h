#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FirebaseStorageClient;
class TransferCancelToken;

// How much of the doctor's fixed 15 GB allowance the active backend's tree
// uses, as the two texts of the header's storage card.
//
// Walks overlap (a backend change starts one while another runs), so each
// walk takes a ticket from startWalk() and its texts are shown only while
// isNewest() holds for it: an older result never replaces a newer one. A
// newer walk also stops the older cloud walk's requests, those in flight
// included, so however often the mode is switched there are never more than
// metadataChunk metadata requests in flight. After their first suspension
// the walks touch only what they were handed, so one may finish after its
// owner is gone.
class StorageQuota {
public:
    struct Texts {
        QString used;  // GB with two decimals
        QString total; // "15"
    };

    // At most this many metadata requests are in flight at once.
    static constexpr qsizetype metadataChunk = 10;
    static constexpr qint64 bytesPerGb = 1073741824;
    static constexpr int totalGb = 15;

    explicit StorageQuota(FirebaseStorageClient &storage);
    ~StorageQuota();
    StorageQuota(const StorageQuota &) = delete;
    StorageQuota &operator=(const StorageQuota &) = delete;

    // Supersedes every walk started before and stops its requests.
    quint64 startWalk();
    bool isNewest(quint64 walk) const { return walk == m_newestWalk; }

    // The cloud tree of the doctor. Never fails: a failure gives the
    // fallback texts.
    QCoro::Task<Texts> storageQuotaFirebase(QString doctorId);
    // The sync folder when one is set, else the device root. Never fails:
    // a failure (neither is set) gives the fallback texts.
    QCoro::Task<Texts> storageQuotaDevice(std::optional<QString> syncRoot, std::optional<QString> deviceRoot);

    // Bytes of every object under the cloud folder: each level's objects in
    // chunks of metadataChunk requests at once, then its sub-folders one
    // after another. An object whose metadata cannot be read counts 0; a
    // folder that cannot be listed adds nothing. A cancelled `stop` ends the
    // walk with what it has counted.
    static QCoro::Task<qint64> _sumBytesRecursive(FirebaseStorageClient &storage, QString folder,
                                                  std::shared_ptr<TransferCancelToken> stop);
    // Consecutive chunks of `size` entries in order; the last may be shorter.
    static QList<QStringList> _chunkList(const QStringList &list, qsizetype size);
    // Bytes of the regular files under the directory, links not followed;
    // 0 when it does not exist. Blocks: run it on a worker.
    static qint64 _dirSizeBytes(const QString &directory);
    // "0" and "0": the card then shows nothing used of nothing.
    static Texts _setFallbackQuota();

private:
    // The texts for `usedBytes`, with the log line of `store` ("Cloud",
    // "Device"); the amount left is logged no lower than 0.
    static Texts texts(const QString &store, qint64 usedBytes);

    FirebaseStorageClient &m_storage;
    quint64 m_newestWalk = 0;
    // Stops the newest walk's requests when a newer one starts.
    std::shared_ptr<TransferCancelToken> m_stopNewest;
};
