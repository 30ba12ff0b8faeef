/*
 * Builds the background tasks panel and keeps it in step with the app's BackgroundTaskManager. The
 * constructor fetches the manager from the current AppScope and builds the header, summary, task
 * list and footer. It then ties a DeferredRefresh to the manager and runs refresh once. refresh
 * reads the manager's lists each time and rewrites the summary, badges, rows and footer from them;
 * the only thing kept between refreshes is the row widgets for reuse. Buttons forward to the
 * manager (clear, retry) or leave the enclosing route. The manager is held by QPointer, so each
 * use checks it first.
 */
#include "view/tasks/tasks_panel_dialog.h"

#include "controller/tasks/background_task_manager.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "view/tasks/task_item_widget.h"
#include "view/tasks/task_stat_badge.h"
#include "widgets/focus_ring.h"
#include "widgets/focus_scroll.h"
#include "widgets/plain_label.h"
#include "widgets/tasks/task_icon_label.h"
#include "widgets/tasks/task_panel_palette.h"
#include "widgets/tasks/task_progress_bar.h"
#include "widgets/tasks/task_status_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int padding = 24;
constexpr qreal cornerRadius = 20;
} // namespace

// AppScope::current() is dereferenced here, so a current scope must exist when the panel is built.
TasksPanelDialog::TasksPanelDialog(QWidget *parent)
    : QWidget(parent)
    , m_manager(&AppScope::current()->get<BackgroundTaskManager>())
{
    setMaximumSize(panelWidth, panelMaxHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(20);
    layout->addWidget(_buildHeader());
    layout->addWidget(_buildProgressSummary());
    layout->addWidget(_buildTasksList(), 1);
    layout->addWidget(_buildFooter());

    // The builders above must run first, because refresh dereferences the widgets they create
    // (m_summary, m_listPages, m_rowsLayout and others).
    auto *redraw = new DeferredRefresh(this, [this] { refresh(); });
    redraw->listen(m_manager);
    refresh();
}

DialogRoute *TasksPanelDialog::route()
{
    // The panel is created without a parent and handed to the route; tapping the scrim closes it.
    return new DialogRoute(new TasksPanelDialog, DialogRoute::ScrimTap::Closes);
}

// All thresholds use powers of 1024, and each branch is strictly below the next. So 1048575 is
// still KB and shows "1024.0 KB" after rounding. Only GB uses two decimals.
QString TasksPanelDialog::_formatBytes(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    if (bytes < kb)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < mb)
        return QString::number(double(bytes) / kb, 'f', 1) + QStringLiteral(" KB");
    if (bytes < gb)
        return QString::number(double(bytes) / mb, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(bytes) / gb, 'f', 2) + QStringLiteral(" GB");
}

QSize TasksPanelDialog::sizeHint() const
{
    // Asks for the full maximum size set in the constructor, 520 by 550.
    return QSize(panelWidth, panelMaxHeight);
}

void TasksPanelDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TaskPanelPalette::background);
    // The panel paints its own rounded background; the scroll viewport and rows page leave theirs
    // unfilled so this shows through.
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
}

QWidget *TasksPanelDialog::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *icon = new TaskIconLabel(QStringLiteral("sync"), TaskPanelPalette::indigo, 22, header);
    icon->setFixedSize(40, 40);
    icon->setStyleSheet(QStringLiteral("background: rgba(99, 102, 241, 0.18); border-radius: 12px;"));
    auto *title = makePlainLabel(QStringLiteral("Background Tasks"), 18, QFont::Bold, TaskPanelPalette::text, header);
    title->setObjectName(QStringLiteral("title"));

    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("headerClose"));
    close->setIcon(TaskIconLabel::icon(QStringLiteral("close"), TaskPanelPalette::mutedText, 20));
    close->setIconSize(QSize(20, 20));
    close->setAutoRaise(true);
    close->setFixedSize(32, 32);
    close->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(close, 10, TaskPanelPalette::background);
    // Header close and footer Close share closePanel.
    connect(close, &QToolButton::clicked, this, &TasksPanelDialog::closePanel);

    row->addWidget(icon);
    row->addWidget(title, 1);
    row->addWidget(close);
    return header;
}

QWidget *TasksPanelDialog::_buildProgressSummary()
{
    auto *summary = new QFrame(this);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setStyleSheet(QStringLiteral("QFrame#summary { background: rgba(255, 255, 255, 0.05);"
                                          " border: 1px solid rgba(255, 255, 255, 0.08); border-radius: 14px; }"));
    auto *column = new QVBoxLayout(summary);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    auto *caption = new QHBoxLayout;
    caption->addWidget(makePlainLabel(QStringLiteral("Overall Progress"), 13, QFont::Medium,
                                     TaskPanelPalette::mutedText, summary));
    caption->addStretch(1);
    m_overallText = makePlainLabel({}, 13, QFont::DemiBold, TaskPanelPalette::text, summary);
    m_overallText->setObjectName(QStringLiteral("overallText"));
    caption->addWidget(m_overallText);

    m_overallBar = new TaskProgressBar(8, TaskPanelPalette::indigo, summary);
    m_overallBar->setObjectName(QStringLiteral("overallBar"));

    m_active = new TaskStatBadge(QStringLiteral("Active"), TaskStatusStyle::of(TaskStatus::inProgress).color, summary);
    m_done = new TaskStatBadge(QStringLiteral("Done"), TaskStatusStyle::of(TaskStatus::completed).color, summary);
    m_failed = new TaskStatBadge(QStringLiteral("Failed"), TaskStatusStyle::of(TaskStatus::failed).color, summary);
    m_active->setObjectName(QStringLiteral("activeBadge"));
    m_done->setObjectName(QStringLiteral("doneBadge"));
    m_failed->setObjectName(QStringLiteral("failedBadge"));
    auto *badges = new QHBoxLayout;
    badges->setSpacing(10);
    badges->addWidget(m_active, 1);
    badges->addWidget(m_done, 1);
    badges->addWidget(m_failed, 1);

    column->addLayout(caption);
    column->addWidget(m_overallBar);
    column->addSpacing(4);
    column->addLayout(badges);
    // Kept so refresh can hide the whole summary when there are no tasks.
    m_summary = summary;
    return summary;
}

QWidget *TasksPanelDialog::_buildTasksList()
{
    auto *list = new QWidget(this);
    // Page 0 is the empty message and page 1 is the scroll area. refresh picks between them by
    // index, so the order of the addWidget calls below matters.
    m_listPages = new QStackedLayout(list);

    m_emptyPage = new QWidget(list);
    m_emptyPage->setObjectName(QStringLiteral("emptyList"));
    auto *empty = new QVBoxLayout(m_emptyPage);
    empty->setSpacing(8);
    empty->addStretch(1);
    empty->addWidget(new TaskIconLabel(QStringLiteral("checklist"), TaskPanelPalette::faintText, 64, m_emptyPage),
                     0, Qt::AlignHCenter);
    empty->addSpacing(8);
    auto *title = makePlainLabel(QStringLiteral("No tasks"), 16, QFont::DemiBold, TaskPanelPalette::mutedText, m_emptyPage);
    title->setObjectName(QStringLiteral("emptyTitle"));
    auto *hint = makePlainLabel(QStringLiteral("Upload or download files to see tasks here"), 13, QFont::Normal,
                               TaskPanelPalette::faintText, m_emptyPage);
    hint->setObjectName(QStringLiteral("emptyHint"));
    empty->addWidget(title, 0, Qt::AlignHCenter);
    empty->addWidget(hint, 0, Qt::AlignHCenter);
    empty->addStretch(1);

    auto *scroll = new QScrollArea(list);
    scroll->setObjectName(QStringLiteral("taskScroll"));
    FocusScroll::holdControls(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget below gives the scroll area ownership of it.
    m_rowsPage = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsPage);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    // This stretch must stay the last item. refresh inserts each new row at count() - 1, just
    // before it, which keeps the rows packed at the top.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsPage);
    // The scroll area fills its widget; the panel's own background shows.
    m_rowsPage->setAutoFillBackground(false);

    m_listPages->addWidget(m_emptyPage);
    m_listPages->addWidget(scroll);
    return list;
}

QWidget *TasksPanelDialog::_buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_totalText = makePlainLabel({}, 13, QFont::Normal, TaskPanelPalette::faintText, footer);
    m_totalText->setObjectName(QStringLiteral("totalText"));

    m_clearCompleted = new QPushButton(QStringLiteral("Clear Completed"), footer);
    m_clearCompleted->setObjectName(QStringLiteral("clearCompleted"));
    m_clearCompleted->setIcon(TaskIconLabel::icon(QStringLiteral("clear_all"), TaskPanelPalette::mutedText, 18));
    m_clearCompleted->setIconSize(QSize(18, 18));
    m_clearCompleted->setCursor(Qt::PointingHandCursor);
    // Takes focus from the keyboard only, so a mouse click does not move focus onto it.
    m_clearCompleted->setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(m_clearCompleted, 10, TaskPanelPalette::background);
    m_clearCompleted->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: rgba(255, 255, 255, 0.7); border: none;"
        " border-radius: 10px; padding: 9px 12px; font-size: 13px; font-weight: 500; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 0.06); }"));
    connect(m_clearCompleted, &QPushButton::clicked, this, [this] {
        // The manager may be gone while the panel is still open, and then the button does nothing.
        if (m_manager)
            m_manager->clearCompleted();
    });

    auto *close = new QPushButton(QStringLiteral("Close"), footer);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral(
        "QPushButton { background: #6366F1; color: white; border: none; border-radius: 10px;"
        " padding: 9px 22px; font-size: 13px; font-weight: 600; }"
        "QPushButton:hover { background: #5558E6; }"));
    connect(close, &QPushButton::clicked, this, &TasksPanelDialog::closePanel);

    row->addWidget(m_totalText);
    row->addStretch(1);
    row->addWidget(m_clearCompleted);
    row->addWidget(close);
    return footer;
}

void TasksPanelDialog::refresh()
{
    // Without a manager, the panel keeps showing whatever it showed last.
    if (!m_manager)
        return;
    const QList<BackgroundTask> tasks = m_manager->tasks();
    const int completed = int(m_manager->completedTasks().size());
    const int failed = int(m_manager->failedTasks().size());

    m_summary->setVisible(!tasks.isEmpty());
    const double overall = m_manager->overallProgress();
    m_overallBar->setValue(overall);
    // The fraction is cut off: 0.999 shows 99.
    m_overallText->setText(QString::number(int(overall * 100)) + QStringLiteral("% complete"));
    m_active->setCount(int(m_manager->activeTasks().size()));
    m_done->setCount(completed);
    m_failed->setCount(failed);

    m_listPages->setCurrentIndex(tasks.isEmpty() ? 0 : 1);
    // Rows are kept and refilled in list order; only the surplus goes.
    while (m_rows.size() > tasks.size())
        delete m_rows.takeLast();
    // Rows are matched to tasks by position, not by id. For example, with 5 rows and 3 tasks, 2
    // rows are deleted and 3 are refilled. With 2 rows and 4 tasks, 2 are refilled and 2 are
    // created.
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (i < m_rows.size()) {
            m_rows[i]->setTask(tasks[i]);
            continue;
        }
        auto *row = new TaskItemWidget(tasks[i], m_rowsPage);
        // Connected once per new row. A reused row keeps this connection and emits the id of the
        // task it now holds.
        connect(row, &TaskItemWidget::retryRequested, this, [this](const QString &id) {
            if (m_manager)
                m_manager->retryTask(id);
        });
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }

    m_totalText->setText(QString::number(tasks.size()) + QStringLiteral(" total tasks"));
    // Failed tasks also count, so the button is shown when anything has finished, whether it
    // succeeded or failed.
    m_clearCompleted->setVisible(completed + failed > 0);
}

void TasksPanelDialog::closePanel()
{
    // Does nothing when the panel is not inside a route.
    if (Route *route = Route::of(this))
        route->leave();
}
