/*
 * Lays out one settings line: a fixed-width label, and beside it an ElidedLabel value that takes
 * the rest of the width on at most two lines. The getters and setValue read and write the widgets
 * directly, so no text is kept twice.
 */
#include "view/settings/info_row.h"

#include "widgets/elided_label.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

InfoRow::InfoRow(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
    , m_label(makePlainLabel(label, 14, 500, PanelStyle::grey, nullptr))
    , m_value(new ElidedLabel(2, 14, 600, PanelStyle::ink))
{
    m_label->setFixedWidth(labelWidth);
    m_value->setText(value);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // With top alignment, the label stays level with the first line when the value runs to two.
    row->addWidget(m_label, 0, Qt::AlignTop);
    row->addWidget(m_value, 1);
}

QString InfoRow::label() const
{
    return m_label->text();
}

QString InfoRow::value() const
{
    return m_value->text();
}

void InfoRow::setValue(const QString &value)
{
    m_value->setText(value);
}
