/*
 * Builds the title row shared by the picture dialogs and returns it as a layout for the caller to
 * install; its widgets are parented to parent.
 */
#include "widgets/excel/picture_dialog_title.h"

#include "widgets/excel/excel_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

QLayout *pictureDialogTitle(const char *icon, const QString &title, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *tile = new QLabel(parent);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    // Tinted at the parent's device pixel ratio, so the 22 px icon stays sharp on high-density
    // screens.
    tile->setPixmap(tintedPixmap(ExcelStyle::icon(icon), ExcelStyle::ink, 22, parent->devicePixelRatioF()));
    tile->setStyleSheet(QStringLiteral("QLabel { background: rgba(4, 18, 39, 20); border-radius: 10px; }"));
    row->addWidget(tile);
    TextMontserrat::Style style;
    style.size = 18;
    style.weight = 600;
    style.color = ExcelStyle::ink;
    // The title takes stretch 1, so it fills the rest of the row.
    row->addWidget(new TextMontserrat(title, style, parent), 1);
    return row;
}
