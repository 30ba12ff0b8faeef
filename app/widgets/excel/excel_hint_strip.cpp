/*
 * Builds a light-grey strip holding two hints, each an icon followed by a line of text, both drawn
 * in one shared grey. The hints sit at the left, and the remaining width goes to the right end.
 */
#include "widgets/excel/excel_hint_strip.h"

#include "widgets/excel/excel_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace {

// One grey used for both the icon tint and the hint text, so the two always match.
const QColor hintInk{0x61, 0x61, 0x61};

// Adds an icon label and a text label to `row`, both owned by `parent`. The icon is tinted at 16
// px using the parent's device pixel ratio, so it stays sharp on high-density screens.
void addHint(QHBoxLayout *row, const char *iconName, const QString &text, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(tintedPixmap(ExcelStyle::icon(iconName), hintInk, 16, parent->devicePixelRatioF()));
    row->addWidget(icon);
    TextMontserrat::Style style;
    style.size = 12;
    style.weight = 500;
    style.color = hintInk;
    row->addWidget(new TextMontserrat(text, style, parent));
}

} // namespace

ExcelHintStrip::ExcelHintStrip(QWidget *parent)
    : QWidget(parent)
{
    // Without auto-fill, the palette's Window colour set below would never be painted behind the
    // hints.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    setPalette(colours);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(6);
    addHint(row, "mouse", QStringLiteral("Right-click on row numbers or column headers for options"), this);
    row->addSpacing(24);
    addHint(row, "image", QStringLiteral("Click image cells to add/view images, right-click for options"), this);
    // The trailing stretch takes the spare width, so both hints stay packed at the left edge.
    row->addStretch();
}
