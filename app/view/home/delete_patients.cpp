/*
 * Runs the confirmation dialog that deletes one record. A fixed 341 by 180 content sits in a
 * scroll area; it is painted white with grey header and footer bands and holds the question, the
 * record's name, Cancel and Delete. Delete starts onDelete, which checks the id and the folder
 * path, shows the loading overlay, removes the folder through DriveProvider, then sends the delete
 * request through NetworkRepository. A success leaves the route with true after closeDelayMs. A
 * failure hides the overlay and shows its message, which failureMessage keeps. A QPointer is
 * checked after each await, because the dialog can be destroyed meanwhile.
 */
#include "view/home/delete_patients.h"

#include "controller/drive_logging.h"
#include "controller/drive_provider.h"
#include "controller/storage_layout.h"
#include "view/home/scoped_service.h"
#include "framework/route.h"
#include "services/api/network_repository.h"
#include "utils/app_exception.h"
#include "utils/colors.h"
#include "view/home/home_logging.h"
#include "widgets/loading_widget.h"
#include "widgets/show_msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The header and footer widgets below take the same heights as the painted bands, so the bands
// line up with them.
constexpr int contentWidth = 341;
constexpr int contentHeight = 180;
constexpr int headerHeight = 46;
constexpr int footerHeight = 55;
constexpr qreal cornerRadius = 12;

// The three bands of the dialog, clipped to its rounded corners; its
// children stay transparent.
class DeleteContent : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        p.setClipPath(shape);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, 0, width(), headerHeight), AppColors::brightGray);
        p.fillRect(QRect(0, height() - footerHeight, width(), footerHeight), AppColors::brightGray);
    }
};

// Returns the id only when the whole text parses as a 64-bit integer: "42" gives 42, while "",
// "4a" or a value too large for qint64 give nullopt.
std::optional<qint64> parsedId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

DeletePatients::DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent)
    : QWidget(parent)
    , m_folderId(std::move(folderId))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Non-resizable, the content keeps its fixed size; a smaller dialog scrolls instead of
    // squeezing the bands.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *content = new DeleteContent;
    content->setFixedSize(contentWidth, contentHeight);
    scroll->setWidget(content);
    // The scroll area fills its widget; the content paints its own rounded bands.
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The label has no parent yet; adding it to column reparents it into content.
    auto *header = new QLabel(QStringLiteral("Are you sure ?"));
    header->setFixedHeight(headerHeight);
    header->setContentsMargins(30, 0, 30, 0);
    header->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 500;").arg(AppColors::richBlack.name()));
    column->addWidget(header);

    column->addSpacing(10);
    auto *body = new QLabel(QStringLiteral("Delete ") + m_patientName);
    // Plain text shows a name that contains markup characters exactly as typed.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setContentsMargins(30, 0, 30, 0);
    body->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(body, 0, Qt::AlignTop);
    column->addStretch();

    auto *footer = new QWidget;
    footer->setFixedHeight(footerHeight);
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(30, 0, 30, 0);
    buttons->setSpacing(20);
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton { font-size: 12px; border: none; padding: 6px 8px; background: transparent; }"));
    buttons->addWidget(cancel);
    auto *remove = new QPushButton(QStringLiteral("Delete"));
    remove->setFixedSize(118, 37);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-size: 12px; border: none; border-radius: 4px; }")
                              .arg(AppColors::black.name()));
    buttons->addWidget(remove);
    column->addWidget(footer);
    m_cancel = cancel;
    m_delete = remove;

    // The overlay covers the whole dialog; resizeEvent keeps it at the dialog's size.
    m_loading = new LoadingWidget(this);
    // Drawn over the content without taking its clicks: Cancel still closes.
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loading->hide();

    // An empty QVariant ends the route with no result, unlike the true of a completed deletion.
    connect(cancel, &QPushButton::clicked, this, [this] { finish(QVariant()); });
    // The returned task is dropped; onDelete runs on by itself and reports through fail and
    // finish.
    connect(remove, &QPushButton::clicked, this, [this] { (void)onDelete(); });
}

DeletePatients::~DeletePatients() = default;

// Asks for exactly the content's size.
QSize DeletePatients::sizeHint() const
{
    return QSize(contentWidth, contentHeight);
}

void DeletePatients::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A rounded white backing under the content, with the same corner radius as its bands.
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void DeletePatients::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_loading->setGeometry(rect());
}

QCoro::Task<DeletePatientsResponse> DeletePatients::deletePatients(DeletePatientsRequest request)
{
    NetworkRepository &repository = scopedService<NetworkRepository>();
    // Errors thrown by the call reach the awaiting caller, which is onDelete's catch.
    co_return co_await repository.deletePatientsAPI(request);
}

QCoro::Task<> DeletePatients::onDelete()
{
    // One deletion at a time: a second press while one runs is ignored.
    if (m_isLoading)
        co_return;
    // self turns null if the dialog is destroyed while a co_await is suspended; each resume checks
    // it before touching members.
    const QPointer<DeletePatients> self(this);
    // Cleared first, so failureMessage only reflects this attempt.
    m_failure.clear();
    try {
        // Checked before anything is deleted, so a bad id never costs the
        // record its documents and a bad path never reaches a recursive
        // delete.
        const std::optional<qint64> id = parsedId(m_patientId);
        if (!id)
            throw AppException(QStringLiteral("This record has no valid id and cannot be deleted."));
        DriveProvider &drive = scopedService<DriveProvider>();
        // This check runs before the overlay is shown; a refusal reaches the catch with nothing
        // deleted yet.
        drive.pathGuard().checkTreeRoot(StorageLayout::recordFolderPathOf(m_folderId));

        // The overlay goes up only once both checks pass, and from here on m_isLoading turns away
        // a second press.
        setLoading(true);
        // The storage folder is removed first; the server request is sent only after this call
        // completes without throwing.
        co_await drive.deletePatients(m_folderId);
        if (!self)
            co_return;

        DeletePatientsRequest request;
        // Safe to dereference: parsedId succeeded above or the code would have thrown.
        request.patient_id = *id;
        qCDebug(lcHome).noquote() << "Delete Patients Request: record" << request.patient_id;
        const DeletePatientsResponse response = co_await deletePatients(request);
        if (!self)
            co_return;
        qCDebug(lcHome).noquote() << "Delete Patients Response:" << QString::fromStdString(response.toJson().dump());

        setLoading(false);
        // A missing success flag counts as a failure.
        if (response.meta.success.value_or(false)) {
            qInfo().noquote() << "DELETED";
            // The route closes with true 400 ms later; the timer is tied to this, so it is dropped
            // if the dialog is destroyed first.
            QTimer::singleShot(closeDelayMs, this, [this] { finish(true); });
            co_return;
        }
        // A refusal by the server shows the server's own message when one is sent, otherwise a
        // fixed sentence.
        fail(response.meta.message.value_or(QStringLiteral("The record could not be deleted.")));
    } catch (...) {
        const QString text = failureText(std::current_exception());
        // The failure is logged before the self check, so it is logged even when the dialog is
        // already gone.
        qCDebug(lcHome).noquote() << "Deleting the record failed:" << text;
        if (!self)
            co_return;
        setLoading(false);
        fail(text);
    }
}

void DeletePatients::setLoading(bool loading)
{
    m_isLoading = loading;
    m_loading->setVisible(loading);
    // raise keeps the overlay above the scroll area, which was created before it.
    if (loading)
        m_loading->raise();
    update();
}

void DeletePatients::fail(const QString &message)
{
    m_failure = message;
    showErrorMsg(message, this);
}

void DeletePatients::finish(const QVariant &result)
{
    // Does nothing when the dialog is not inside a route.
    if (Route *route = Route::of(this))
        route->leave(result);
}
