/*
 * Shows a chip with a progress ring and a white label, and keeps it in step with the shared
 * BackgroundTaskManager. The manager is looked up once, and every changed notification after that
 * calls refresh. If the lookup throws, the failure is logged and the chip keeps no manager, so
 * refresh always counts zero and the chip stays hidden.
 */
#include "view/local/task_indicator_chip.h"

#include "controller/tasks/background_task_manager.h"
#include "utils/failure_text.h"
#include "view/local/local_logging.h"
#include "view/local/local_page_style.h"
#include "widgets/scoped_service.h"
#include "widgets/tasks/task_progress_ring.h"

#include <QHBoxLayout>
#include <QLabel>

TaskIndicatorChip::TaskIndicatorChip(QWidget *parent)
    : InkButton(LocalPageStyle::accent, 20, {}, parent)
    , m_ring(new TaskProgressRing(18, Qt::white, this))
    , m_text(new QLabel(this))
{
    // scopedService may throw here; m_manager then stays null and nothing connects to it.
    try {
        m_manager = &scopedService<BackgroundTaskManager>();
    } catch (...) {
        qCDebug(lcLocal).noquote() << "The task chip has no copy jobs:" << failureText(std::current_exception());
    }
    setFixedHeight(40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);
    adoptContent(m_ring);
    adoptContent(m_text);
    m_text->setFont(LocalPageStyle::font(13, QFont::DemiBold));
    // Inside a button a label would take the button's text colour.
    m_text->setForegroundRole(QPalette::WindowText);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_text->setPalette(palette);
    row->addWidget(m_ring);
    row->addWidget(m_text);
    if (m_manager)
        connect(m_manager, &ChangeNotifier::changed, this, &TaskIndicatorChip::refresh);
    // Runs once at once, so the chip starts hidden or current instead of waiting for the first
    // change.
    refresh();
}

QString TaskIndicatorChip::text() const
{
    return m_text->text();
}

double TaskIndicatorChip::ringValue() const
{
    return m_ring->value();
}

void TaskIndicatorChip::refresh()
{
    const int active = m_manager ? m_manager->activeCount() : 0;
    setVisible(active > 0);
    // Returning here leaves the ring and text at their last values; they are set again before the
    // chip can show. For example, 3 active jobs show "3 active".
    if (active == 0)
        return;
    m_ring->setValue(m_manager->overallProgress());
    m_text->setText(QStringLiteral("%1 active").arg(active));
}
