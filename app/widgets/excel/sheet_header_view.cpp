/*
 * Paints the grid's headers in place of the style's own drawing. paintSection saves the painter,
 * sends horizontal sections to the column painter and vertical ones to the row painter, then
 * restores it, so the fonts and pens each one sets never carry into the next section. The column
 * painter asks the grid model which section holds the delete buttons and reads each other column's
 * kind and name from the model's header data. Both painters draw their icons through one helper.
 */
#include "widgets/excel/sheet_header_view.h"

#include "model/sheet/column_config.h"
#include "model/sheet/sheet_model.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/sheet_grid_model.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

namespace {

// Gap between a column header's edges and its kind and three-dot icons, on both sides.
constexpr int inset = 12;
constexpr int headerGlyphSize = 18;

} // namespace

SheetHeaderView::SheetHeaderView(Qt::Orientation orientation, const SheetGridModel &grid, QWidget *parent)
    : QHeaderView(orientation, parent)
    , m_grid(grid)
{
    // Users cannot drag section edges; sizes come only from the defaults set below.
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    // Only column headers react to clicks; row headers still raise the context menu request.
    setSectionsClickable(orientation == Qt::Horizontal);
    // Right clicks emit customContextMenuRequested instead of showing a built-in menu, so the
    // owner chooses what to open.
    setContextMenuPolicy(Qt::CustomContextMenu);
    viewport()->setCursor(Qt::PointingHandCursor);
    if (orientation == Qt::Horizontal) {
        setDefaultSectionSize(ExcelStyle::cellWidth);
        setFixedHeight(ExcelStyle::rowHeight);
    } else {
        setDefaultSectionSize(ExcelStyle::rowHeight);
        setFixedWidth(ExcelStyle::sideColumnWidth);
    }
    // Set once for both orientations, so no section can be narrower or shorter than the side
    // column is wide.
    setMinimumSectionSize(ExcelStyle::sideColumnWidth);
}

void SheetHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (orientation() == Qt::Horizontal)
        paintColumnSection(painter, rect, logicalIndex);
    else
        paintRowSection(painter, rect, logicalIndex);
    painter->restore();
}

void SheetHeaderView::paintColumnSection(QPainter *painter, const QRect &rect, int column) const
{
    painter->fillRect(rect, ExcelStyle::headerFill);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), QColor(255, 255, 255, 40));
    // Centred vertically, then moved one pixel down. For example, a 40 px section at y 0 has
    // center y 19, so the icon top is 19 - 9 + 1 = 11.
    const int iconTop = rect.center().y() - headerGlyphSize / 2 + 1;
    // The delete column has no kind or name, only a centred delete icon.
    if (column == m_grid.deleteColumn()) {
        paintIcon(painter, "delete", Qt::white, QPoint(rect.center().x() - headerGlyphSize / 2 + 1, iconTop), headerGlyphSize);
        return;
    }
    // The kind comes through the sheet model's custom header role; every kind but image shows the
    // text icon.
    const auto type = ColumnType(model()->headerData(column, Qt::Horizontal, SheetModel::ColumnTypeRole).toInt());
    paintIcon(painter, type == ColumnType::image ? "image" : "text", Qt::white, QPoint(rect.left() + inset, iconTop),
              headerGlyphSize);
    paintIcon(painter, "more_vert", QColor(255, 255, 255, 200), QPoint(rect.right() - inset - headerGlyphSize + 4, iconTop),
              headerGlyphSize);
    // The span between the two icons. It starts 8 px after the kind icon and leaves the inset and
    // a glyph on each side plus 12 px. For example, a 200 px section gives 200 - 24 - 36 - 12 =
    // 128 px for the name.
    const QRect nameArea(rect.left() + inset + headerGlyphSize + 8, rect.top(), rect.width() - 2 * inset - 2 * headerGlyphSize - 12,
                         rect.height());
    painter->setFont(TextMontserrat::montserrat(14, 600));
    painter->setPen(Qt::white);
    const QString name = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // A long name is cut with an ellipsis inside the area, so it never runs under the three-dot
    // icon.
    painter->drawText(nameArea, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(painter->font()).elidedText(name, Qt::ElideRight, nameArea.width()));
}

void SheetHeaderView::paintRowSection(QPainter *painter, const QRect &rect, int row) const
{
    painter->fillRect(rect, ExcelStyle::numberFill);
    // One-pixel bottom and right lines form the row header's borders against the grid.
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), ExcelStyle::gridLine);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), ExcelStyle::gridLine);
    // The number is centred in the space left of the three-dot icon, not in the whole section.
    const QRect numberArea(rect.left() + 4, rect.top(), rect.width() - headerGlyphSize - 6, rect.height());
    painter->setFont(TextMontserrat::montserrat(13, 600));
    painter->setPen(ExcelStyle::ink);
    // Rows are numbered from one: logical row 0 reads "1".
    painter->drawText(numberArea, Qt::AlignCenter, QString::number(row + 1));
    paintIcon(painter, "more_vert", ExcelStyle::hint,
              QPoint(rect.right() - headerGlyphSize - 2, rect.center().y() - headerGlyphSize / 2 + 1), headerGlyphSize);
}

void SheetHeaderView::paintIcon(QPainter *painter, const char *name, const QColor &color, QPoint topLeft, int size) const
{
    // Every header icon goes through here: the named style icon, tinted in `color` at `size`
    // logical pixels for this view's pixel density.
    painter->drawPixmap(topLeft, tintedPixmap(ExcelStyle::icon(name), color, size, devicePixelRatioF()));
}
