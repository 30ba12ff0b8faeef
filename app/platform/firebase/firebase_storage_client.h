#pragma once

#include "platform/firebase/storage_custom_metadata.h"
#include "platform/firebase/storage_listing.h"
#include "platform/firebase/storage_object_metadata.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class FirebaseAppCheck;
class FirebaseCredentials;
class FirebaseTransport;
class QNetworkRequest;
class TransferCancelToken;

// The cloud object store over its "v0" JSON interface. Object paths are full
// paths from the bucket root ("42/Anna/scan.pdf") and travel as one
// percent-encoded URL segment. Every operation throws on failure: HttpError
// for transport failures and refused statuses (a missing object is an
// HttpError with status 404), AppException for the client's own checks.
//
// The client must outlive the operations it runs.
class FirebaseStorageClient {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // How many requests a tree copy, move, delete or listing keeps under way
    // at once: enough to hide the round trips of a distant store, which
    // takes this many from one client without slowing down.
    static constexpr int defaultRequestsInFlight = 16;

    // `origin` is https, or http on a loopback host (AppException otherwise).
    // `credentials` may be null (requests then go without a credential);
    // `appCheck` may be null (requests then go without attestation). Both
    // must outlive the client.
    FirebaseStorageClient(const QUrl &origin, const QString &bucket, FirebaseCredentials *credentials,
                          FirebaseAppCheck *appCheck = nullptr);
    ~FirebaseStorageClient();
    FirebaseStorageClient(const FirebaseStorageClient &) = delete;
    FirebaseStorageClient &operator=(const FirebaseStorageClient &) = delete;

    const QString &bucket() const { return m_bucket; }
    // At least 1.
    void setRequestsInFlight(int requests);
    int requestsInFlight() const { return m_requestsInFlight; }

    // One level of the folder `path` ("" is the bucket root), all pages.
    // `cancel`, when given, aborts the listing (as downloadToFile says).
    QCoro::Task<StorageListing> list(QString path, TransferCancelToken *cancel = nullptr);
    QCoro::Task<StorageObjectMetadata> getMetadata(QString path, TransferCancelToken *cancel = nullptr);
    // Merges `set` into the custom metadata and removes the keys in
    // `remove`; replaces the content type when one is given.
    QCoro::Task<StorageObjectMetadata> updateMetadata(QString path, StorageCustomMetadata set,
                                                      QStringList remove = QStringList(),
                                                      std::optional<QString> contentType = std::nullopt);
    // Writes the object in one request, replacing one of that path. An empty
    // content type leaves it to the store. As with uploadFile, an object the
    // store keeps with another size than the bytes sent fails the upload.
    QCoro::Task<StorageObjectMetadata> uploadBytes(QString path, QByteArray data, QString contentType,
                                                   StorageCustomMetadata metadata);
    // Writes a local file through a resumable upload: the whole file in one
    // request, read from disk while it is sent. A connection that breaks
    // before the answer is taken up again from what the store has received;
    // three breaks in a row without any more received fail the upload, and
    // so does an object the store made with another size than the file's.
    // `progress` hears of the bytes the store has taken after each request.
    QCoro::Task<StorageObjectMetadata> uploadFile(QString path, QString localFilePath, QString contentType,
                                                  StorageCustomMetadata metadata, Progress progress = Progress());
    // Streams the object to a temporary file beside `destinationFilePath`
    // and renames it into place only when the whole body has arrived; on any
    // failure or cancellation nothing is left and an existing destination is
    // untouched. A cancelled download throws HttpError with the transport
    // error OperationCanceledError. A body shorter than its announced length
    // fails; so does one that differs from `expectedSize` (unless -1), the
    // check a body that comes without a length needs. Returns the number of
    // bytes written.
    QCoro::Task<qint64> downloadToFile(QString path, QString destinationFilePath, Progress progress = Progress(),
                                       TransferCancelToken *cancel = nullptr, qint64 expectedSize = -1);
    // The object's bytes, failing when there are more than `maxBytes` (and,
    // as downloadToFile, when they are not `expectedSize`). An empty object
    // gives an empty, non-null array.
    QCoro::Task<QByteArray> downloadBytes(QString path, qint64 maxBytes, qint64 expectedSize = -1);
    QCoro::Task<void> deleteObject(QString path);
    // The address that reads the object with its first download token.
    QCoro::Task<QString> downloadUrl(QString path);

private:
    QUrl bucketUrl(const QString &query) const;
    QUrl objectUrl(const QString &path, const QString &query = QString()) const;
    QCoro::Task<QNetworkRequest> authorised(QUrl url);
    // The object an upload made, from the answer that said it is final;
    // fails unless it holds `total` bytes.
    QCoro::Task<StorageObjectMetadata> finishedUpload(QString path, QByteArray finalAnswer, qint64 total);
    QCoro::Task<StorageObjectMetadata> exchangeMetadata(QNetworkRequest request, QByteArray verb, QByteArray body,
                                                        TransferCancelToken *cancel = nullptr);

    std::unique_ptr<FirebaseTransport> m_transport;
    QString m_bucket;
    FirebaseCredentials *m_credentials;
    FirebaseAppCheck *m_appCheck;
    int m_requestsInFlight = defaultRequestsInFlight;
};
