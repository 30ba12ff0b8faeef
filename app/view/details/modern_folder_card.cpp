/*
 * Paints and hit-tests the folders page's rows. Compared with the file rows, each has one date
 * column, two actions and a colour tile when there is no picture. It shows shimmer shapes while
 * the model's look marks the row as loading. geometry() derives every rectangle from the item
 * rect, so paint(), targetAt() and shownDate() agree. hover() sets the row and action keys that
 * paint() and elevation() read back through m_rowHover and m_actionHover.
 */
#include "view/details/modern_folder_card.h"

#include "utils/colors.h"
#include "utils/row_dates.h"
#include "view/details/folder_list_model.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/row_action_button.h"
#include "widgets/card_shadow.h"
#include "widgets/shimmer.h"
#include "widgets/tinted_pixmap.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal boxRadius = 16;
constexpr qreal folderTileRadius = 12;
constexpr int thumbnailGap = 16;
constexpr int folderActionGap = 4;
constexpr int folderIconSize = 28;
constexpr qreal maxElevation = 8;
const QColor editAccent{0x3B, 0x82, 0xF6};

// What a row's width holds besides its four shares of text: the room beside
// the box, its padding, the checkbox slot, the picture and the actions.
constexpr int folderFixedWidth = 2 * ModernFolderCard::sideRoom + 2 * ModernFolderCard::padding
                                 + ModernFolderCard::checkboxSlot + ModernFolderCard::thumbnailSide + thumbnailGap
                                 + ModernFolderCard::actionsWidth;

const KitStyle &folderCardKit()
{
    return KitStyle::folders();
}

QFont folderDateFont()
{
    return KitStyle::font(14, 500);
}

// Elides to the full column width with no gap, which is why dateColumnWidth() adds none.
QString fittedDate(const QRectF &column, const QString &date)
{
    return QFontMetricsF(folderDateFont()).elidedText(date, Qt::ElideRight, column.width());
}

// The action keys join the action name and path with a newline; hover() and paintContent() must
// both build them through these helpers.
QString editKey(const QString &path)
{
    return QStringLiteral("edit\n") + path;
}

QString removeKey(const QString &path)
{
    return QStringLiteral("delete\n") + path;
}

} // namespace

// The base gets the row pitch, 80 + 12 = 92, and twice the thumbnail side, 112.
ModernFolderCard::ModernFolderCard(QObject *parent)
    : RowCardDelegate(rowHeight + rowGap, thumbnailSide * 2, parent)
    , m_folderIcon(QStringLiteral(":/view/details/icons/folder.svg"))
    , m_editIcon(QStringLiteral(":/view/details/icons/edit.svg"))
    , m_deleteIcon(QStringLiteral(":/view/details/icons/delete.svg"))
{
}

ModernFolderCard::Geometry ModernFolderCard::geometry(const QRect &item)
{
    Geometry g;
    // The box is inset 16 px on each side and 6 px at the top, so a 92 px item holds the 80 px
    // box.
    g.box = QRectF(item.left() + sideRoom, item.top() + rowGap / 2.0, item.width() - 2 * sideRoom, rowHeight);
    const qreal middle = g.box.center().y();
    const qreal left = g.box.left() + padding;
    const qreal right = g.box.right() - padding;
    const int box = folderCardKit().checkbox.side;
    g.checkbox = QRectF(left, middle - box / 2.0, box, box);
    // The thumbnail follows the checkbox slot with no extra padding, and thumbnailGap separates it
    // from the name.
    g.thumbnail = QRectF(left + checkboxSlot, middle - thumbnailSide / 2.0, thumbnailSide, thumbnailSide);
    const qreal textLeft = g.thumbnail.right() + thumbnailGap;
    // Worked example: folderFixedWidth is 2·16 + 2·20 + 32 + 56 + 16 + 100 = 276. A 676 px item
    // leaves 400, so the name gets 300 and the date 100, and the date ends where the 100 px
    // actions begin. Below 276 px both columns are zero wide.
    const qreal rest = std::max<qreal>(0, item.width() - folderFixedWidth);
    g.name = QRectF(textLeft, g.box.top(), rest * 3 / 4, rowHeight);
    g.date = QRectF(g.name.right(), g.box.top(), rest / 4, rowHeight);
    const int side = RowActionButton::side(folderCardKit());
    // Only the two buttons get rectangles. Delete sits at the inner right edge, and edit sits one
    // button side plus 4 px to its left.
    g.remove = QRectF(right - side, middle - side / 2.0, side, side);
    g.edit = g.remove.translated(-(side + folderActionGap), 0);
    return g;
}

int ModernFolderCard::widthForDateColumn(qreal columnWidth)
{
    // The date column is a quarter of the rest, so the rest is four of it; ceil keeps the date
    // column at least columnWidth wide.
    return folderFixedWidth + int(std::ceil(4 * columnWidth));
}

qreal ModernFolderCard::dateColumnWidth()
{
    return widestDateWidth(folderDateFont());
}

QString ModernFolderCard::shownDate(const QRect &item, const QString &date)
{
    return fittedDate(geometry(item).date, date);
}

ModernFolderCard::Target ModernFolderCard::targetAt(const QRect &item, const QPoint &pos)
{
    const Geometry g = geometry(item);
    if (!g.box.contains(pos))
        return Target::none;
    // The actions are tested before the checkbox zone, which reaches 4 px left, 6 px right, and 8
    // px above and below the checkbox.
    if (g.edit.contains(pos))
        return Target::edit;
    if (g.remove.contains(pos))
        return Target::remove;
    // The checkbox's whole slot takes its taps.
    if (g.checkbox.adjusted(-4, -8, 6, 8).contains(pos))
        return Target::checkbox;
    return Target::row;
}

void ModernFolderCard::hover(const QString &path, Target target)
{
    // An empty path clears the row hover when the pointer is off the rows.
    m_rowHover.hoverOnly(target == Target::none ? QString() : path);
    if (target == Target::edit)
        m_actionHover.hoverOnly(editKey(path));
    else if (target == Target::remove)
        m_actionHover.hoverOnly(removeKey(path));
    else
        m_actionHover.leaveAll();
}

qreal ModernFolderCard::elevation(const QString &path) const
{
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    // OutCubic eases the linear progress: at 0.5 the elevation is 8 × (1 − 0.5³) = 7, so the box
    // rises fast and then settles.
    return maxElevation * easeOut.valueForProgress(m_rowHover.progress(path));
}

void ModernFolderCard::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A model of any other type leaves the row unpainted.
    auto *model = qobject_cast<FolderListModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!model)
        return;
    const int row = index.row();
    const StorageFolder &folder = model->folderAt(row);
    const bool selected = model->isSelected(row);
    const FolderCardLook look = model->look(row);
    const qreal hover = m_rowHover.progress(folder.path);
    const qreal e = elevation(folder.path);
    const Geometry g = geometry(option.rect);

    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // With elevation e, the shadow arguments run from 4, 0.04 and 2 at rest to 12, 0.12 and 6 at e
    // = 8. The box itself uses the linear hover.
    CardShadow::paint(p, g.box, boxRadius, qRound(4 + e), 0.04 + e * 0.01, 2 + e * 0.5);
    paintBox(p, g.box, boxRadius, selected, hover);

    // A loading row shows only shimmer shapes: no checkbox, name, date or actions.
    if (look.isLoading)
        paintLoading(p, g);
    else
        paintContent(p, g, folder.name, look, selected, hover, folder.path);
    p.restore();
}

void ModernFolderCard::paintLoading(QPainter &p, const Geometry &g) const
{
    QPainterPath shapes;
    // The shapes are a 32 px square at the checkbox's left, the thumbnail's rounded square, and a
    // 20 px bar from the name's left to the delete button's right. One shimmer pass over the box
    // fills them all.
    shapes.addRect(QRectF(g.checkbox.left(), g.box.center().y() - 16, 32, 32));
    shapes.addRoundedRect(g.thumbnail, folderTileRadius, folderTileRadius);
    const QRectF bar(g.name.left(), g.box.center().y() - 10, g.remove.right() - g.name.left(), 20);
    shapes.addRoundedRect(bar, 6, 6);
    shimmer::paint(p, shapes, g.box, ShimmerClock::shared().phase());
}

void ModernFolderCard::paintContent(QPainter &p, const Geometry &g, const QString &name, const FolderCardLook &look,
                                    bool selected, qreal hover, const QString &path) const
{
    paintCheckbox(p, g.checkbox, folderCardKit(), selected, hover);

    paintThumbnail(p, g.thumbnail, look);

    p.setFont(KitStyle::font(15, 600));
    p.setPen(KitColors::slate900);
    const QFontMetricsF nameMetrics(p.font());
    // The name keeps 12 px clear before the date column, and its elision width is clamped at zero.
    p.drawText(g.name.adjusted(0, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(name, Qt::ElideRight, std::max<qreal>(0, g.name.width() - 12)));

    p.setFont(folderDateFont());
    p.setPen(KitColors::slate500);
    // A folder without a date shows a dash.
    const QString date = look.date ? formatRowDate(*look.date) : QStringLiteral("-");
    p.drawText(g.date, Qt::AlignLeft | Qt::AlignVCenter, fittedDate(g.date, date));

    // The actions fade from half opacity at rest to full while the row is hovered; opacity returns
    // to 1 afterwards.
    p.setOpacity(0.5 + 0.5 * hover);
    RowActionButton::paint(p, g.edit.topLeft(), m_editIcon, editAccent, m_actionHover.progress(editKey(path)), folderCardKit());
    RowActionButton::paint(p, g.remove.topLeft(), m_deleteIcon, KitColors::red500,
                        m_actionHover.progress(removeKey(path)), folderCardKit());
    p.setOpacity(1);
}

void ModernFolderCard::paintThumbnail(QPainter &p, const QRectF &square, const FolderCardLook &look) const
{
    // With no thumbnail path, or whenever preview() gives a null image, the colour tile is drawn.
    // Unlike file rows, there is no shimmer and no pending flag.
    const QImage picture = look.thumbnail ? m_previews.preview(*look.thumbnail, look.thumbnailModified) : QImage();
    if (picture.isNull()) {
        paintColourTile(p, square, look.colour);
        return;
    }
    CardShadow::paint(p, square, folderTileRadius, 8, 0.10, 3);
    paintCover(p, square, picture, folderTileRadius);
}

void ModernFolderCard::paintColourTile(QPainter &p, const QRectF &square, const QColor &colour) const
{
    // A soft glow of the tile's own colour beneath it.
    p.setPen(Qt::NoPen);
    // There are four rings, each a pixel wider per side and shifted 4 px down. At full alpha their
    // opacities are 0.15, 0.10, 0.075 and 0.06. Their radii grow with them so the corners stay
    // concentric.
    for (int ring = 1; ring <= 4; ++ring) {
        p.setBrush(withOpacity(colour, colour.alphaF() * 0.3 / (ring + 1)));
        const QRectF glow = square.adjusted(-ring, -ring + 4, ring, ring + 4);
        p.drawRoundedRect(glow, folderTileRadius + ring, folderTileRadius + ring);
    }
    // The tile runs diagonally from the full colour to 70 % of its alpha, under a white 28 px
    // folder icon centred at the device pixel ratio.
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, withOpacity(colour, colour.alphaF() * 0.7));
    p.setBrush(gradient);
    p.drawRoundedRect(square, folderTileRadius, folderTileRadius);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawPixmap(square.center() - QPointF(folderIconSize, folderIconSize) / 2, tintedPixmap(m_folderIcon, Qt::white, folderIconSize, ratio));
}
