/*
 * Shows a count above a caption on a rounded box tinted in the badge's colour. The count starts as
 * "0" and setCount replaces its text. countText and labelText read the two labels back.
 */
#include "view/tasks/task_stat_badge.h"

#include "utils/colors.h"
#include "widgets/plain_label.h"
#include "widgets/tasks/task_panel_palette.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TaskStatBadge::TaskStatBadge(const QString &label, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_count(makePlainLabel(QStringLiteral("0"), 20, QFont::Bold, color, this))
    , m_label(makePlainLabel(label, 12, QFont::Medium, TaskPanelPalette::mutedText, this))
{
    m_count->setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(2);
    layout->addWidget(m_count);
    layout->addWidget(m_label);
}

void TaskStatBadge::setCount(int count)
{
    m_count->setText(QString::number(count));
}

QString TaskStatBadge::countText() const
{
    return m_count->text();
}

QString TaskStatBadge::labelText() const
{
    return m_label->text();
}

void TaskStatBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is the badge colour at alpha 0x40 and the fill at 0x1F, so the box is a faint
    // wash of that colour. The count text itself is drawn in the full colour.
    painter.setPen(QPen(withAlpha(m_color, 0x40), 1));
    painter.setBrush(withAlpha(m_color, 0x1F));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
