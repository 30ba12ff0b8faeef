#pragma once

#include "model/sheet/sheet_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DriveProvider;

// One record's sheet and its "data.csv": reads it into the model, tells
// whether the file was read, is missing or could not be read, and stores
// the model back. Nothing is ever stored over a file that was not read:
// while Loading or after Failed a save is refused.
//
// Saves run one after another in the order they were asked for; each
// stores the sheet as it was when it was asked for.
class SheetDocument : public QObject {
    Q_OBJECT
public:
    enum class LoadState {
        Loading, // the read runs; the model holds the fallback sheet
        Loaded,  // the model holds the file's sheet
        NoFile,  // no file (or one without lines): the fallback sheet
        Failed,  // the file is there but could not be read; model untouched
    };

    struct SaveResult {
        bool saved = false;
        QString message; // the text the editor shows, success or failure
    };

    static const QString savedMessage;      // "Data saved successfully"
    static const QString saveErrorPrefix;   // "Error saving data: "
    static const QString unreadableMessage; // "Could not read this spreadsheet"
    static const QString notReadMessage;    // a refused save
    static const QString tooLargeMessage;   // a refused cloud save over the read limit

    // `folderId` is the record's folder ("<doctor id>/<title>"); the file is
    // "<folderId>/data.csv". `categoryData` gives the fallback sheet.
    SheetDocument(DriveProvider &drive, QString folderId, std::optional<nlohmann::ordered_json> categoryData,
                  QObject *parent = nullptr);

    SheetModel &model() { return m_model; }
    const SheetModel &model() const { return m_model; }
    LoadState loadState() const { return m_state; }
    // Loaded or NoFile.
    bool canSave() const;
    // A save is running or queued.
    bool isSaving() const { return m_pendingSaves > 0; }
    const QString &folderId() const { return m_folderId; }
    QString sheetPath() const;
    // What kept the file from being read, as the editor tells it (an
    // unreachable store, a damaged or unreadable file); empty unless Failed.
    const QString &failureReason() const { return m_failureReason; }

    // Reads the file (also Retry after Failed). Never throws. Does nothing
    // while a read runs. Parse failures go to the console as
    // "Error loading CSV: <error>".
    QCoro::Task<> _loadExistingData();
    // Stores the model's sheet as it is now, after every earlier save has
    // ended. Never throws: the result says what happened.
    QCoro::Task<SaveResult> save();

signals:
    void loadStateChanged(SheetDocument::LoadState state);
    void savingChanged(bool saving);
    // After every save, with the editor's text.
    void saveFinished(bool saved, const QString &message);
    // Internal: a save ended and the next one may start.
    void saveTurnEnded();

private:
    void setState(LoadState state);
    void fail(QString reason);
    SaveResult finish(SaveResult result);
    QCoro::Task<SaveResult> store(QString text, quint64 revision);

    DriveProvider &m_drive;
    QString m_folderId;
    std::optional<nlohmann::ordered_json> m_categoryData;
    SheetModel m_model;
    LoadState m_state = LoadState::Loading;
    QString m_failureReason;
    bool m_reading = false;
    int m_pendingSaves = 0;
    quint64 m_nextTicket = 0; // the ticket the next save draws
    quint64 m_turn = 0;       // the ticket whose save may run now
};
