/*
 * Shows one background task as a card and keeps it current through setTask, which sets every child
 * from the task and its status colour. The constructor builds the widgets with placeholder icons
 * and then calls setTask, so a new item already shows its task. Retry reports the id of the task
 * that was set last.
 */
#include "view/local/local_task_item.h"

#include "utils/colors.h"
#include "view/local/local_page_style.h"
#include "widgets/elided_label.h"
#include "widgets/tasks/task_icon_label.h"
#include "widgets/tasks/task_progress_bar.h"
#include "widgets/tasks/task_status_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace LocalPageStyle;

LocalTaskItem::LocalTaskItem(const BackgroundTask &task, QWidget *parent)
    : QWidget(parent)
    , m_direction(new TaskIconLabel(QStringLiteral("upload"), faint, 18, this))
    , m_name(new ElidedLabel(1, 14, QFont::DemiBold, accent, this))
    , m_statusIcon(new TaskIconLabel(QStringLiteral("clock"), faint, 18, this))
    , m_bar(new TaskProgressBar(6, faint, this))
    , m_status(new QLabel(this))
    , m_retry(new QPushButton(QStringLiteral("Retry"), this))
{
    m_bar->setTrack(outline);
    m_status->setFont(LocalPageStyle::font(12, QFont::DemiBold));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setFlat(true);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { color: #EF4444; font-size: 12px; font-weight: 600;"
                                          " border: 1px solid #FECACA; border-radius: 8px; padding: 3px 12px; }"
                                          "QPushButton:hover { background: #FEF2F2; }"));

    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(m_direction);
    line->addWidget(m_name, 1);
    line->addWidget(m_statusIcon);
    auto *foot = new QHBoxLayout;
    foot->setSpacing(8);
    foot->addWidget(m_status);
    foot->addStretch();
    foot->addWidget(m_retry);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addLayout(line);
    column->addWidget(m_bar);
    column->addLayout(foot);

    // The id is read at click time, so after a later setTask it names that newer task, not the one
    // passed to the constructor.
    connect(m_retry, &QPushButton::clicked, this, [this] { emit retryRequested(m_task.id); });
    setTask(task);
}

QColor LocalTaskItem::statusColor(TaskStatus status)
{
    switch (status) {
    case TaskStatus::pending:
        return faint;
    case TaskStatus::inProgress:
        return accent;
    case TaskStatus::completed:
        return success;
    case TaskStatus::failed:
        return danger;
    }
    // Reached only for a value outside the four enumerators, which is then drawn grey.
    return faint;
}

QString LocalTaskItem::percentText(double progress)
{
    // Rounds down, so the text reaches 100% only at a progress of 1 or more: 0.999 gives 99, 0.5
    // gives 50.
    return QString::number(int(std::floor(progress * 100))) + QLatin1Char('%');
}

void LocalTaskItem::setTask(const BackgroundTask &task)
{
    m_task = task;
    const QColor color = statusColor(task.status);
    const bool failed = task.status == TaskStatus::failed;
    m_direction->setIcon(task.type == TaskType::upload ? QStringLiteral("upload") : QStringLiteral("download"), color);
    m_name->setText(task.name);
    m_statusIcon->setIcon(TaskStatusStyle::of(task.status).icon, color);
    m_bar->setFill(color);
    m_bar->setValue(task.progress);
    // A failed job shows "Failed" instead of a number; every other status shows its floored
    // percentage.
    m_status->setText(failed ? QStringLiteral("Failed") : percentText(task.progress));
    // The colour goes through the palette's WindowText role, which a QLabel uses for its text.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, color);
    m_status->setPalette(palette);
    // Retry appears only for a failed job.
    m_retry->setVisible(failed);
}

QString LocalTaskItem::statusText() const
{
    return m_status->text();
}

void LocalTaskItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(surface);
    // Inset by half a pixel so the 1 px outline falls on whole pixels inside the widget instead of
    // half outside its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
