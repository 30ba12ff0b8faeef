/*
 * Builds a section heading from a tinted icon and a title label.
 */
#include "view/sync/section_title.h"

#include "widgets/panel_style.h"
#include "widgets/plain_label.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>

SectionTitle::SectionTitle(const QString &title, const QIcon &icon, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *symbol = new QLabel;
    symbol->setPixmap(tintedPixmap(icon, PanelStyle::grey, 20, devicePixelRatioF()));
    row->addWidget(symbol);
    QLabel *text = makePlainLabel(title, 16, 600, PanelStyle::ink, nullptr);
    // The object name lets title() find this label again; the widget keeps no pointer to it.
    text->setObjectName(QStringLiteral("sectionTitle"));
    row->addWidget(text, 1);
}

QString SectionTitle::title() const
{
    return findChild<QLabel *>(QStringLiteral("sectionTitle"))->text();
}
