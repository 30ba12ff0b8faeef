#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SheetModel;

// The picture uploads of one spreadsheet editor. Each cell's state is kept
// by its row and column ids, so an upload's result lands in the cell it was
// started for while rows and columns come and go, and a cell removed
// meanwhile drops it. Nothing is written once this object is gone.
class SheetPictureUploads : public QObject {
    Q_OBJECT
public:
    enum class Status { idle, uploading, completed, failed };

    struct CellUploadStatus {
        double progress = 0.0;
        Status status = Status::idle;
    };

    // Stores the local file at the storage path; the stored picture's
    // address, or nothing when it could not be stored.
    using StoreImage = std::function<QCoro::Task<std::optional<QString>>(QString storagePath, QString localFile)>;
    // Milliseconds since the Unix epoch.
    using Clock = std::function<qint64()>;

    static constexpr int tickMs = 100;
    static constexpr int completedShownMs = 2000;
    static const QString failedMessage; // "Failed to upload image"
    static const QString errorMessage;  // "Error uploading image"

    SheetPictureUploads(SheetModel &sheet, QString folderId, StoreImage store, QObject *parent = nullptr,
                        Clock clock = Clock());

    CellUploadStatus status(quint64 rowId, quint64 columnId) const;
    bool hasUploadsRunning() const;

    // Stores `localFile` under "<folder>/images/img_<ms>.jpg" and puts its
    // address into the cell; ends when the storage call has ended. Nothing
    // while the cell is uploading already.
    QCoro::Task<> upload(quint64 rowId, quint64 columnId, QString localFile);

    // "img_<ms>.jpg", the milliseconds strictly increasing per editor so two
    // pictures never share a name.
    QString nextObjectName();

signals:
    // The cell's progress or status changed.
    void cellChanged(quint64 rowId, quint64 columnId);
    // A message for the doctor.
    void notice(const QString &message);

private:
    using CellKey = QPair<quint64, quint64>;

    static CellKey _cellKey(quint64 rowId, quint64 columnId) { return CellKey(rowId, columnId); }
    void set(const CellKey &key, double progress, Status status);

    SheetModel &m_sheet;
    const QString m_folderId;
    StoreImage m_store;
    Clock m_clock;
    QHash<CellKey, CellUploadStatus> m_statuses;
    qint64 m_lastMs = 0;
};
