/*
 * Paints one category row and works out its geometry. cells splits a row into four columns,
 * textArea trims a cell by the gap before the next one, and actionRect places the edit and delete
 * icons in the last cell. cells and textArea are static so that CategoryColumnTitles can use the
 * same layout for the titles over the rows. paint draws the rounded background, the title, the two
 * dates and both icons.
 */
#include "view/category/category_row_delegate.h"

#include "widgets/catalogue/catalogue_list_model.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int sidePadding = 20;
constexpr int cellGap = 12;
// Shares out of 6. The fourth share is never read, because the last cell takes whatever width is
// left.
constexpr int shares[] = {3, 1, 1, 1};

} // namespace

CategoryRowDelegate::CategoryRowDelegate(QString editTip, QString deleteTip, QObject *parent)
    : CatalogueRowDelegate(std::move(editTip), std::move(deleteTip), parent)
{
}

QList<QRect> CategoryRowDelegate::cells(const QRect &row)
{
    // The height is always rowHeight, not the height of the given row, so the cells sit in the top
    // 75 pixels of a taller rect.
    const QRect inner(row.left() + sidePadding, row.top(), row.width() - 2 * sidePadding, rowHeight);
    QList<QRect> cells;
    int x = inner.left();
    for (int i = 0; i < 4; ++i) {
        // Integer division leaves a remainder, and the last cell takes it. For a row 840 wide, the
        // inner width is 800 and the cells are 400, 133, 133 and 134.
        const int width = i == 3 ? inner.right() + 1 - x : inner.width() * shares[i] / 6;
        cells.append(QRect(x, inner.top(), width, inner.height()));
        x += width;
    }
    return cells;
}

QRect CategoryRowDelegate::textArea(const QRect &cell)
{
    // Only the right edge moves in, by 12, so a 134-wide cell leaves 122 for its text.
    return cell.adjusted(0, 0, -cellGap, 0);
}

QRect CategoryRowDelegate::actionRect(const QRect &row, Action action) const
{
    const QRect cell = cells(row).at(3);
    // The icons are centred in the 75-pixel height: (75 - 24) / 2 puts them 25 below the top. Edit
    // sits at the cell's left and delete 34 to its right, which is 24 plus 10.
    const int top = cell.top() + (rowHeight - iconSize) / 2;
    const int left = cell.left() + (action == Action::edit ? 0 : iconSize + iconGap);
    return QRect(left, top, iconSize, iconSize);
}

void CategoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Only rowHeight is painted, so the gapBelow under each row stays blank as the space between
    // rows.
    const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight);
    const bool hovered = isHovered(option);
    QPainterPath shape;
    // The half-pixel inset puts the 1-pixel border on whole pixels inside the row instead of half
    // outside it.
    shape.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(shape, hovered ? CatalogueStyle::rowHovered : QColor(Qt::white));
    painter->setPen(QPen(hovered ? CatalogueStyle::lineHovered : CatalogueStyle::line, 1));
    painter->drawPath(shape);

    // Each text is cut short where the window is too narrow for it.
    const QList<QRect> cell = cells(option.rect);
    const auto drawCellText = [painter](const QRect &area, const QString &text) {
        const QRect inner = textArea(area);
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
    };
    painter->setPen(CatalogueStyle::ink);
    painter->setFont(TextMontserrat::montserrat(18, 600));
    drawCellText(cell.at(0), index.data(CatalogueListModel::TitleRole).toString());
    painter->setFont(TextMontserrat::montserrat(16, 400));
    painter->setPen(CatalogueStyle::muted);
    drawCellText(cell.at(1), index.data(CatalogueListModel::CreatedRole).toString());
    drawCellText(cell.at(2), index.data(CatalogueListModel::UpdatedRole).toString());

    // Uses the ratio of the device being painted, or 1 when there is none, so the tinted icons
    // match the screen's pixel density.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A row that cannot be deleted shows its delete icon in the pale line colour instead of red.
    const QColor deleteColor = isDeletable(index) ? CatalogueStyle::red : CatalogueStyle::lineHovered;
    painter->drawPixmap(actionRect(option.rect, Action::edit),
                        tintedPixmap(CatalogueStyle::icon(QStringLiteral("edit")), CatalogueStyle::navy, iconSize, ratio));
    painter->drawPixmap(actionRect(option.rect, Action::remove),
                        tintedPixmap(CatalogueStyle::icon(QStringLiteral("delete")), deleteColor, iconSize, ratio));
    painter->restore();
}

QSize CategoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the list makes every row as wide as its viewport
    // at each width, where a width taken once would stay when the window narrows.
    return QSize(0, rowHeight + gapBelow);
}
