/*
 * Keeps each cell's picture-upload state by row and column id and drives every upload. upload
 * marks the cell uploading and runs a timed progress bar, then calls the injected store with a
 * unique object name. On success it writes the returned address into the sheet and shows completed
 * for a while before the cell returns to idle. Every change goes through set, which emits
 * cellChanged only when something differs. A failure marks the cell failed at its last progress
 * and emits a notice.
 */
#include "controller/sheet_picture_uploads.h"

#include "model/sheet/sheet_model.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "utils/path_text.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Each tick adds 5 points until 90, so with 100 ms ticks the bar reaches 90% after 18 ticks.
constexpr int progressStep = 5;
constexpr int progressHeld = 90;

} // namespace

const QString SheetPictureUploads::failedMessage = QStringLiteral("Failed to upload image");
const QString SheetPictureUploads::errorMessage = QStringLiteral("Error uploading image");

SheetPictureUploads::SheetPictureUploads(SheetModel &sheet, QString folderId, StoreImage store, QObject *parent,
                                         Clock clock)
    : QObject(parent)
    , m_sheet(sheet)
    , m_folderId(std::move(folderId))
    , m_store(std::move(store))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

SheetPictureUploads::CellUploadStatus SheetPictureUploads::status(quint64 rowId, quint64 columnId) const
{
    // A cell that never uploaded gives the default entry: progress 0, idle.
    return m_statuses.value(_cellKey(rowId, columnId));
}

bool SheetPictureUploads::hasUploadsRunning() const
{
    return std::any_of(m_statuses.cbegin(), m_statuses.cend(),
                       [](const CellUploadStatus &entry) { return entry.status == Status::uploading; });
}

QString SheetPictureUploads::nextObjectName()
{
    // The number stays strictly increasing even if the clock repeats or steps back: two calls at
    // clock 1000 give img_1000.jpg, then img_1001.jpg.
    m_lastMs = std::max(m_clock(), m_lastMs + 1);
    return QStringLiteral("img_%1.jpg").arg(m_lastMs);
}

void SheetPictureUploads::set(const CellKey &key, double progress, Status status)
{
    CellUploadStatus &entry = m_statuses[key];
    // Unchanged values emit nothing.
    if (entry.progress == progress && entry.status == status)
        return;
    entry.progress = progress;
    entry.status = status;
    emit cellChanged(key.first, key.second);
}

QCoro::Task<> SheetPictureUploads::upload(quint64 rowId, quint64 columnId, QString localFile)
{
    const CellKey key = _cellKey(rowId, columnId);
    if (status(rowId, columnId).status == Status::uploading)
        co_return;
    // Guards every use of members after an await, because the object may be destroyed while the
    // store call runs.
    const QPointer<SheetPictureUploads> self(this);
    set(key, 0.0, Status::uploading);

    // The shown progress climbs to 90% in 1.8 s and holds there until the
    // storage answers; it does not measure the transfer.
    auto *ticker = new QTimer(this);
    ticker->setInterval(tickMs);
    auto counter = std::make_shared<int>(0);
    connect(ticker, &QTimer::timeout, this, [this, key, counter] {
        if (status(key.first, key.second).status != Status::uploading || *counter >= progressHeld)
            return;
        *counter += progressStep;
        set(key, *counter / 100.0, Status::uploading);
    });
    ticker->start();

    try {
        const QString storagePath = m_folderId + QStringLiteral("/images/") + nextObjectName();
        const std::optional<QString> address = co_await m_store(storagePath, localFile);
        // Once this object is destroyed, the ticker went with it as its child, so nothing is
        // touched.
        if (!self)
            co_return;
        delete ticker;
        ticker = nullptr;
        // The failed state keeps whatever progress the ticker had reached.
        if (!address) {
            set(key, status(rowId, columnId).progress, Status::failed);
            emit notice(failedMessage);
            co_return;
        }
        // The row or column may be gone after a long upload; the throw lands in the catch below,
        // which marks the cell failed.
        if (m_sheet.rowOf(rowId) < 0 || m_sheet.columnOf(columnId) < 0)
            throw AppException(QStringLiteral("The cell of the picture was removed while it uploaded."));
        set(key, 1.0, Status::uploading);
        set(key, 1.0, Status::completed);
        m_sheet.setCellText(rowId, columnId, *address);
        // The completed state stays visible for 2000 ms before the cell returns to idle.
        QTimer::singleShot(completedShownMs, this, [this, key] {
            // A new upload begun meanwhile keeps its state.
            if (status(key.first, key.second).status == Status::completed)
                set(key, 1.0, Status::idle);
        });
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        qWarning().noquote() << QStringLiteral("Error uploading image: %1").arg(pathText::shown(failure));
        if (!self)
            co_return;
        delete ticker;
        set(key, status(rowId, columnId).progress, Status::failed);
        emit notice(errorMessage);
    }
}
