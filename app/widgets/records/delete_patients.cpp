#include "widgets/records/delete_patients.h"

#include "framework/route.h"
#include "utils/colors.h"
#include "widgets/dialog_frame.h"
#include "widgets/loading_widget.h"
#include "widgets/records/record_deletion.h"
#include "widgets/show_msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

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

} // namespace

DeletePatients::DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent)
    : QWidget(parent)
    , m_folderId(std::move(folderId))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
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

    auto *header = new QLabel(QStringLiteral("Are you sure ?"));
    header->setFixedHeight(headerHeight);
    header->setContentsMargins(30, 0, 30, 0);
    header->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 500;").arg(AppColors::richBlack.name()));
    column->addWidget(header);

    column->addSpacing(10);
    auto *body = new QLabel(QStringLiteral("Delete ") + m_patientName);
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

    m_loading = new LoadingWidget(this);
    // Drawn over the content without taking its clicks: Cancel still closes.
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loading->hide();

    connect(cancel, &QPushButton::clicked, this, [this] { finish(QVariant()); });
    connect(remove, &QPushButton::clicked, this, &DeletePatients::onDelete);
}

DeletePatients::~DeletePatients() = default;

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
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void DeletePatients::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_loading->setGeometry(rect());
}

void DeletePatients::onDelete()
{
    // One deletion at a time, and none after one has succeeded.
    if (m_isLoading || m_deleted)
        return;
    m_failure.clear();
    setLoading(true);
    auto *deletion = new RecordDeletion;
    connect(deletion, &RecordDeletion::ended, this, &DeletePatients::onDeletionEnded);
    emit deletionStarted(deletion);
    deletion->start(m_folderId, m_patientId);
}

void DeletePatients::onDeletionEnded(bool deleted, const QString &failure)
{
    setLoading(false);
    if (!deleted) {
        fail(failure);
        return;
    }
    m_deleted = true;
    QTimer::singleShot(DialogFrame::closeDelayMs, this, [this] { finish(true); });
}

void DeletePatients::setLoading(bool loading)
{
    m_isLoading = loading;
    m_loading->setVisible(loading);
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
    if (Route *route = Route::of(this))
        route->leave(result);
}
