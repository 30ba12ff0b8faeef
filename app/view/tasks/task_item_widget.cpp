/*
 * Builds one row of the tasks panel and redraws it from a BackgroundTask whenever setTask is
 * called. The constructor creates every child once, in three stacked parts: a header line, a
 * progress part and an error box. It then hands the task to setTask, which from then on only
 * changes texts, colours and which parts are visible; no child is created or removed after
 * construction. paintEvent draws the card and a tinted tile behind the direction icon, both
 * coloured from the stored task's status, so setTask ends with update().
 */
#include "view/tasks/task_item_widget.h"

#include "utils/colors.h"
#include "view/tasks/tasks_panel_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/focus_ring.h"
#include "widgets/plain_label.h"
#include "widgets/tasks/task_icon_label.h"
#include "widgets/tasks/task_panel_palette.h"
#include "widgets/tasks/task_progress_bar.h"
#include "widgets/tasks/task_progress_ring.h"
#include "widgets/tasks/task_status_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Side of the square direction tile; paintEvent tints exactly this area, taken from m_direction's
// geometry.
constexpr int tileSize = 36;
constexpr int radius = 14;

// progress is a fraction from the task, so 0.25 gives "25%".
QString percentText(double progress)
{
    // The fraction is cut off: 0.999 shows 99.
    return QString::number(int(progress * 100)) + QLatin1Char('%');
}
} // namespace

// m_bar, m_percent and m_bytes are parented to m_progressPart, and m_error to m_errorBox. This
// works only because the header declares those parents first, and members are initialised in
// declaration order. Reordering the header's fields would hand them an uninitialised pointer.
TaskItemWidget::TaskItemWidget(const BackgroundTask &task, QWidget *parent)
    : QWidget(parent)
    , m_direction(new TaskIconLabel(QStringLiteral("upload"), TaskPanelPalette::amber, 18, this))
    , m_name(new ElidedLabel(1, 14, QFont::Medium, TaskPanelPalette::text, this))
    , m_status(makePlainLabel({}, 12, QFont::Normal, TaskPanelPalette::amber, this))
    , m_ring(new TaskProgressRing(22, TaskStatusStyle::of(TaskStatus::inProgress).color, this))
    , m_retry(new QToolButton(this))
    , m_statusIcon(new TaskIconLabel(QStringLiteral("clock"), TaskPanelPalette::amber, 20, this))
    , m_progressPart(new QWidget(this))
    , m_bar(new TaskProgressBar(6, TaskPanelPalette::indigo, m_progressPart))
    , m_percent(makePlainLabel({}, 12, QFont::Medium, TaskPanelPalette::mutedText, m_progressPart))
    , m_bytes(makePlainLabel({}, 12, QFont::Normal, TaskPanelPalette::mutedText, m_progressPart))
    , m_errorBox(new QFrame(this))
    , m_error(new ElidedLabel(2, 12, QFont::Normal, QColor(0xFC, 0xA5, 0xA5), m_errorBox))
{
    // The stylesheet selector QFrame#errorBox depends on the errorBox name; the other names let
    // each child be found by name.
    m_name->setObjectName(QStringLiteral("name"));
    m_status->setObjectName(QStringLiteral("status"));
    m_ring->setObjectName(QStringLiteral("ring"));
    m_retry->setObjectName(QStringLiteral("retry"));
    m_statusIcon->setObjectName(QStringLiteral("statusIcon"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_percent->setObjectName(QStringLiteral("percent"));
    m_bytes->setObjectName(QStringLiteral("bytes"));
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    m_error->setObjectName(QStringLiteral("error"));

    m_direction->setFixedSize(tileSize, tileSize);
    m_retry->setIcon(TaskIconLabel::icon(QStringLiteral("retry"), TaskPanelPalette::mutedText, 18));
    m_retry->setIconSize(QSize(18, 18));
    m_retry->setAutoRaise(true);
    m_retry->setFixedSize(28, 28);
    m_retry->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(m_retry, 8, TaskPanelPalette::background);
    // m_task is read at click time, so a row refilled by setTask emits the id of the task it shows
    // now.
    connect(m_retry, &QToolButton::clicked, this, [this] { emit retryRequested(m_task.id); });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_status);

    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(m_direction);
    // Only the text column stretches, so a long name is elided while the ring, retry button and
    // status icon keep their size.
    line->addLayout(texts, 1);
    line->addWidget(m_ring);
    line->addWidget(m_retry);
    line->addWidget(m_statusIcon);

    auto *figures = new QHBoxLayout;
    figures->addWidget(m_percent);
    figures->addStretch(1);
    figures->addWidget(m_bytes);
    auto *progress = new QVBoxLayout(m_progressPart);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    progress->addWidget(m_bar);
    progress->addLayout(figures);

    m_errorBox->setStyleSheet(QStringLiteral("QFrame#errorBox { background: rgba(239, 68, 68, 0.12);"
                                             " border: 1px solid rgba(239, 68, 68, 0.3); border-radius: 8px; }"));
    auto *errorLine = new QHBoxLayout(m_errorBox);
    errorLine->setContentsMargins(10, 8, 10, 8);
    errorLine->setSpacing(8);
    errorLine->addWidget(new TaskIconLabel(QStringLiteral("error"), TaskPanelPalette::red, 14, m_errorBox),
                         0, Qt::AlignTop);
    errorLine->addWidget(m_error, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(line);
    layout->addWidget(m_progressPart);
    layout->addWidget(m_errorBox);

    // Applies the first task at once, so the row never shows the placeholder texts and colours set
    // above.
    setTask(task);
}

const BackgroundTask &TaskItemWidget::task() const
{
    return m_task;
}

// Visibility follows the status. In progress shows the ring and the progress part and hides the
// status icon. Failed shows the retry button and the status icon, plus the error box if an error
// is set. Any other status shows only the status icon.
void TaskItemWidget::setTask(const BackgroundTask &task)
{
    m_task = task;
    const TaskStatusStyle style = TaskStatusStyle::of(task.status);
    const bool running = task.status == TaskStatus::inProgress;
    const bool failed = task.status == TaskStatus::failed;

    m_direction->setIcon(task.type == TaskType::upload ? QStringLiteral("upload") : QStringLiteral("download"),
                         style.color);
    m_name->setText(task.name);
    m_status->setText(style.text);
    setPlainLabelColor(m_status, style.color);
    m_statusIcon->setIcon(style.icon, style.color);

    m_ring->setVisible(running);
    m_ring->setValue(task.progress);
    m_retry->setVisible(failed);
    m_statusIcon->setVisible(!running);

    m_progressPart->setVisible(running);
    // The bar takes the status colour, so it matches the ring and the status text.
    m_bar->setValue(task.progress);
    m_bar->setFill(style.color);
    m_percent->setText(percentText(task.progress));
    // The byte line is hidden when the total is 0, though its text is still set. For example,
    // 1572864 of 3145728 bytes reads "1.5 MB / 3.0 MB".
    m_bytes->setVisible(task.totalBytes > 0);
    m_bytes->setText(TasksPanelDialog::_formatBytes(task.transferredBytes) + QStringLiteral(" / ")
                     + TasksPanelDialog::_formatBytes(task.totalBytes));

    // A failed task with no error text shows no box, and the label is cleared so an old message
    // does not linger for a later failure.
    m_errorBox->setVisible(failed && task.error.has_value());
    m_error->setText(task.error.value_or(QString()));
    // The border and tile tint are painted here rather than by children, so a status change needs
    // an explicit repaint.
    update();
}

QColor TaskItemWidget::borderColor() const
{
    // 0x80 is half opacity.
    return m_task.status == TaskStatus::inProgress ? withAlpha(TaskPanelPalette::indigo, 0x80)
                                                   : TaskPanelPalette::outline;
}

void TaskItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(TaskPanelPalette::surface);
    // Inset by half a pixel so the 1-pixel pen lies fully inside the widget and is not clipped at
    // the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(TaskStatusStyle::of(m_task.status).color, 0x26));
    // Drawn before the children paint, so the tint sits behind the direction icon, in its layout
    // position within this widget.
    painter.drawRoundedRect(QRectF(m_direction->geometry()), 10, 10);
}
