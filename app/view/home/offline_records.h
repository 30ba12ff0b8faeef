#pragma once

#include "model/response/list_patients_response_datum.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QDir;

// What the offline home view lists: the records of "patients_data.json" in
// the sync folder (the preference "cloud_sync_path"), in file order, and the
// folder's direct sub-folders, which hold the records' local folders. Both
// are read together off the UI thread and replaced together; a read that
// fails keeps what an earlier read gave.
class OfflineRecords : public QObject {
    Q_OBJECT
public:
    struct Contents {
        QList<ListPatientsResponseDatum> records;
        QStringList subFolders; // absolute paths, in listing order
    };

    static inline const QString fileName = QStringLiteral("patients_data.json");
    // A larger file is not read: it would take the memory of a whole mount.
    static constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

    explicit OfflineRecords(QObject *parent = nullptr);

    const QList<ListPatientsResponseDatum> &records() const { return m_contents.records; }
    const QStringList &subFolders() const { return m_contents.subFolders; }
    // The sync folder the lists were read from; nothing before a read.
    const std::optional<QString> &loadedSyncPath() const { return m_loaded; }

    // Starts a read when the stored sync folder is set and is neither the
    // loaded one nor being read.
    void _ensureOfflineDataLoaded();
    // Reads the stored sync folder; without one the lists empty. Never
    // fails: a failure is logged and keeps the lists. Of overlapping reads
    // only the last started one is taken.
    QCoro::Task<> _readFolders();

    // The local folder of `record` among `subFolders`: the one whose last
    // segment is exactly "<name_of_patient>-<id>"; nothing when none is.
    static std::optional<QString> recordFolder(const ListPatientsResponseDatum &record,
                                               const QStringList &subFolders);

    // Blocking, for a worker thread. Nothing when no folder exists at
    // `syncFolder`. A missing "patients_data.json" is created holding "[]".
    // Throws when the file cannot be made or read, is too large, is not a
    // JSON array, or an element is not a record.
    static std::optional<Contents> readSyncFolder(const QString &syncFolder);

    // The sync folder the settings name; nothing when none is set.
    static std::optional<QString> storedSyncPath();

signals:
    // The lists were replaced.
    void changed();

private:
    // "patients_data.json" in the sync folder, created holding "[]" when it
    // is missing. Blocking.
    static QString _localPatientsFile(const QDir &syncFolder);

    Contents m_contents;
    std::optional<QString> m_loaded;
    std::optional<QString> m_reading;
    quint64 m_generation = 0;
};
