/*
 * Builds the tasks dialog and mirrors the BackgroundTaskManager's list into LocalTaskItem cards. A
 * stacked layout switches between the empty message at index 0 and the scrolling list at index 1.
 * refresh runs once at construction and again on each manager change, reusing cards by position.
 * Clear Completed and Retry call into the manager, and Close leaves the enclosing route. Without a
 * manager the dialog stays on the empty page and its buttons do nothing.
 */
#include "view/local/local_tasks_dialog.h"

#include "controller/tasks/background_task_manager.h"
#include "framework/dialog_route.h"
#include "framework/route.h"
#include "utils/failure_text.h"
#include "view/local/local_logging.h"
#include "view/local/local_page_style.h"
#include "view/local/local_task_item.h"
#include "widgets/focus_ring.h"
#include "widgets/focus_scroll.h"
#include "widgets/scoped_service.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace LocalPageStyle;

namespace {
// The height sizeHint gives the empty message instead of its own hint.
constexpr int emptyHeight = 120;
}

LocalTasksDialog::LocalTasksDialog(QWidget *parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout)
    , m_empty(new QWidget)
    , m_list(new QWidget)
    , m_listColumn(new QVBoxLayout(m_list))
    , m_clear(new QPushButton(QStringLiteral("Clear Completed")))
    , m_close(new QPushButton)
{
    try {
        // A missing service is logged and leaves m_manager null; every later use checks it.
        m_manager = &scopedService<BackgroundTaskManager>();
    } catch (...) {
        qCDebug(lcLocal).noquote() << "The tasks dialog has no copy jobs:" << failureText(std::current_exception());
    }
    setFixedWidth(boxWidth);
    setMaximumHeight(boxMaxHeight);

    m_close->setIcon(QIcon(tintedPixmap(icon(QStringLiteral("close")), slate, 20, devicePixelRatioF())));
    m_close->setFixedSize(36, 36);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(m_close, 10, Qt::white);
    auto *top = new QHBoxLayout;
    top->addWidget(new TextMontserrat(QStringLiteral("Background Tasks"), {.size = 18, .color = accent, .weight = 700}), 1);
    top->addWidget(m_close);

    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *emptyText = new QLabel(QStringLiteral("No active tasks"));
    emptyText->setFont(LocalPageStyle::font(14, QFont::Medium));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setStyleSheet(QStringLiteral("color: #94A3B8;"));
    emptyColumn->addWidget(emptyText);

    m_listColumn->setContentsMargins(0, 0, 4, 0);
    m_listColumn->setSpacing(8);
    // The trailing stretch keeps the cards packed at the top; refresh inserts new cards just above
    // it.
    m_listColumn->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(scroll);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_list);
    // Both backgrounds stay unfilled so the white rounded shape from paintEvent shows behind the
    // list.
    scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // Order matters: refresh picks index 0 for the empty page and 1 for the list.
    m_pages->addWidget(m_empty);
    m_pages->addWidget(scroll);

    m_clear->setFlat(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(m_clear, 10, Qt::white);
    m_clear->setStyleSheet(QStringLiteral("QPushButton { color: #1A1A2E; font-size: 13px; font-weight: 600;"
                                          " border: none; padding: 8px 14px; border-radius: 10px; }"
                                          "QPushButton:hover { background: #F1F5F9; }"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_clear);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    column->addLayout(top);
    column->addLayout(m_pages, 1);
    column->addLayout(bottom);

    connect(m_close, &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_manager)
            m_manager->clearCompleted();
    });
    // With no manager there is nothing to follow, so the dialog keeps showing the empty page.
    if (m_manager)
        connect(m_manager, &ChangeNotifier::changed, this, &LocalTasksDialog::refresh);
    refresh();
}

DialogRoute *LocalTasksDialog::route()
{
    return new DialogRoute(new LocalTasksDialog, DialogRoute::ScrimTap::Closes);
}

bool LocalTasksDialog::showsNoTasks() const
{
    return m_pages->currentWidget() == m_empty;
}

void LocalTasksDialog::refresh()
{
    // A missing or destroyed manager counts as no tasks, so every card is removed.
    const QList<BackgroundTask> tasks = m_manager ? m_manager->tasks() : QList<BackgroundTask>();
    // Extra cards are deleted from the end and the rest are updated in place, so card i always
    // shows task i. With 3 cards and 5 tasks, cards 0 to 2 take tasks 0 to 2 and two new cards are
    // added.
    while (m_items.size() > tasks.size())
        delete m_items.takeLast();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (i < m_items.size()) {
            m_items[i]->setTask(tasks[i]);
            continue;
        }
        auto *item = new LocalTaskItem(tasks[i], m_list);
        // The manager is checked at click time, so one destroyed since then is not called.
        connect(item, &LocalTaskItem::retryRequested, this, [this](const QString &id) {
            if (m_manager)
                m_manager->retryTask(id);
        });
        // count() - 1 is the stretch, so each new card lands after the existing ones and above it.
        m_listColumn->insertWidget(m_listColumn->count() - 1, item);
        m_items.append(item);
    }
    m_pages->setCurrentIndex(tasks.isEmpty() ? 0 : 1);
}

QSize LocalTasksDialog::sizeHint() const
{
    // As tall as the jobs need, up to the dialog's limit.
    const QMargins margins = layout()->contentsMargins();
    // The margins, the two spacings between the three rows, the close button's height for the top
    // row and the clear button's height for the bottom row.
    const int chrome = margins.top() + margins.bottom() + 2 * layout()->spacing() + m_close->sizeHint().height()
                       + m_clear->sizeHint().height();
    const int list = showsNoTasks() ? emptyHeight : m_list->sizeHint().height();
    // Capped at 500 px; beyond that the scroll area takes over.
    return QSize(boxWidth, qMin(boxMaxHeight, chrome + list));
}

void LocalTasksDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    // Only the rounded shape is filled, so the corners outside it are left unpainted.
    painter.fillPath(shape, Qt::white);
}
