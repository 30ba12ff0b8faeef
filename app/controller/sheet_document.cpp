/*
 * Keeps one folder's spreadsheet, stored as data.csv there, as an editable model: it starts from a
 * fallback sheet built from the category data, loads the stored CSV, and writes the model back. A
 * load state gates saving, so a sheet that is still loading or whose stored file failed to load is
 * never written over. Saves are queued by ticket and run one at a time in call order; each
 * captures the text and model revision when called and marks the model clean only up to that
 * revision.
 */
#include "controller/sheet_document.h"

#include "controller/drive_provider.h"
#include "controller/spreadsheet_storage.h"
#include "model/sheet/sheet_csv.h"
#include "model/sheet/sheet_fallback.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "utils/path_text.h"

#include <QCoroSignal>
#include <QDebug>

const QString SheetDocument::savedMessage = QStringLiteral("Data saved successfully");
const QString SheetDocument::saveErrorPrefix = QStringLiteral("Error saving data: ");
const QString SheetDocument::unreadableMessage = QStringLiteral("Could not read this spreadsheet");
const QString SheetDocument::notReadMessage =
    QStringLiteral("Nothing was saved: the stored spreadsheet has not been read, and saving would replace it");
const QString SheetDocument::tooLargeMessage =
    QStringLiteral("Nothing was saved: the spreadsheet is larger than 10 MB and could not be opened again from the "
                   "cloud. Remove some rows or columns, or work on it offline.");

SheetDocument::SheetDocument(DriveProvider &drive, QString folderId, std::optional<nlohmann::ordered_json> categoryData,
                             QObject *parent)
    : QObject(parent)
    , m_drive(drive)
    , m_folderId(std::move(folderId))
    , m_categoryData(std::move(categoryData))
{
    // The fallback fills the model before any load, so there is content to show while the stored
    // file is read.
    m_model.setContent(fallbackSheet(m_categoryData));
}

bool SheetDocument::canSave() const
{
    // NoFile counts as saveable: there is no stored file to overwrite.
    return m_state == LoadState::Loaded || m_state == LoadState::NoFile;
}

QString SheetDocument::sheetPath() const
{
    return m_folderId + QStringLiteral("/data.csv");
}

void SheetDocument::setState(LoadState state)
{
    // The failure reason is cleared on every call, even when the state does not change.
    m_failureReason.clear();
    if (m_state == state)
        return;
    m_state = state;
    emit loadStateChanged(state);
}

// The only way into Failed: the reason is there before anyone is told.
void SheetDocument::fail(QString reason)
{
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    m_failureReason = reason + QStringLiteral(" The stored file was left as it is.");
    // Already Failed: the reason is updated but no second signal goes out.
    if (m_state == LoadState::Failed)
        return;
    m_state = LoadState::Failed;
    emit loadStateChanged(m_state);
}

QCoro::Task<> SheetDocument::_loadExistingData()
{
    // A load already under way makes later calls return at once; m_reading is reset only once that
    // read has ended.
    if (m_reading)
        co_return;
    m_reading = true;
    setState(LoadState::Loading);
    QPointer<SheetDocument> self(this);
    std::optional<QString> text;
    std::exception_ptr readFailure;
    try {
        text = co_await m_drive.readCSVFromStorage(sheetPath());
    } catch (...) {
        // Logged by the drive; the stored file stays as it is.
        readFailure = std::current_exception();
    }
    // The object may have been destroyed during the read, so no member is touched after that.
    if (!self)
        co_return;
    m_reading = false;
    if (readFailure) {
        fail(failureSentence(readFailure, QStringLiteral("The file could not be read.")));
        co_return;
    }
    try {
        // No stored text, or text readSheet yields no sheet from, gives the fallback and NoFile;
        // an exception from readSheet gives Failed, and the model keeps what it had.
        const std::optional<SheetContent> sheet = text ? SheetCsv::readSheet(*text) : std::nullopt;
        m_model.setContent(sheet ? *sheet : fallbackSheet(m_categoryData));
        setState(sheet ? LoadState::Loaded : LoadState::NoFile);
    } catch (const std::exception &error) {
        qInfo().noquote() << QStringLiteral("Error loading CSV: ") + pathText::shown(QString::fromUtf8(error.what()));
        fail(QStringLiteral("The file is damaged: %1").arg(QString::fromUtf8(error.what())));
    }
}

SheetDocument::SaveResult SheetDocument::finish(SaveResult result)
{
    emit saveFinished(result.saved, result.message);
    return result;
}

QCoro::Task<SheetDocument::SaveResult> SheetDocument::save()
{
    if (!canSave())
        co_return finish({false, notReadMessage});

    // The sheet as it is now: later edits go with a later save.
    QString text = SheetCsv::_generateCSV(m_model.content());
    const quint64 revision = m_model.revision();
    // Ticket n waits until m_turn reaches n: with saves A (ticket 0) and B (ticket 1), B waits on
    // saveTurnEnded until A's store returns and m_turn becomes 1.
    const quint64 ticket = m_nextTicket++;
    // savingChanged fires only when the count goes from 0 to 1 and back to 0, not for each save.
    if (++m_pendingSaves == 1)
        emit savingChanged(true);

    QPointer<SheetDocument> self(this);
    while (m_turn != ticket) {
        co_await qCoro(this, &SheetDocument::saveTurnEnded);
        if (!self)
            co_return SaveResult{};
    }
    const SaveResult result = co_await store(std::move(text), revision);
    if (!self)
        co_return result;
    // The turn advances before any signal, so the next waiting save sees its ticket when
    // saveTurnEnded arrives.
    ++m_turn;
    finish(result);
    // saveFinished handlers may destroy this object, so the guard is checked again.
    if (!self)
        co_return result;
    if (--m_pendingSaves == 0)
        emit savingChanged(false);
    else
        emit saveTurnEnded();
    co_return result;
}

QCoro::Task<SheetDocument::SaveResult> SheetDocument::store(QString text, quint64 revision)
{
    // A cloud file over the read limit could never be opened again.
    if (!SpreadsheetStorage::canReadBack(m_drive.backend(), text))
        co_return SaveResult{false, tooLargeMessage};

    QPointer<SheetDocument> self(this);
    try {
        co_await m_drive.uploadCSVToStorage(sheetPath(), text);
    } catch (...) {
        co_return SaveResult{false, saveErrorPrefix + failureText(std::current_exception())};
    }
    // markClean takes the revision captured at the start of the save, so edits made during the
    // upload keep the model dirty.
    if (self)
        m_model.markClean(revision);
    co_return SaveResult{true, savedMessage};
}
