#pragma once

#include <QJsonValue>
#include <QSet>
#include <QString>

// Where a phone's file lands under the chosen destination folder D. A path
// "root/patient/rest" becomes D/"patient-<id>"/rest, where the id is the
// file's "patientId" or a stable hash of the patient folder's name; a path
// of one segment stays as it is. Received text never leads out of D.
//
// One object serves one sync: a folder found sound (inside D, links
// resolved) is not examined again.
class LocalSyncPath {
public:
    explicit LocalSyncPath(const QString &destination);

    // The path below D, before any check.
    static QString relativePath(const QString &remotePath, const QJsonValue &patientId);
    // The same number for the same folder name in every run: FNV-1a over
    // its UTF-8 bytes, as a non-negative integer.
    static quint64 fallbackId(const QString &folder);

    // The local file for the remote path: strictly below D once "." and
    // ".." are resolved, also through links that already exist. Throws
    // AppException, before anything is created, for a path that is not
    // relative, holds control characters, or would leave D.
    QString resolve(const QString &remotePath, const QJsonValue &patientId) const;
    // Creates the folder of a resolved `localPath` with its missing
    // ancestors and checks that it resolves inside D. Throws AppException.
    void prepareFolder(const QString &localPath);

private:
    QString m_root;               // D, absolute and clean
    QSet<QString> m_soundFolders; // created and checked in this sync
};
