/*
 * Paints and hit-tests the rows of the folder files page. geometry() derives every rectangle of a
 * row from its item rect alone, so paint(), targetAt() and shownDate() agree on where each part
 * lies. hover() sets hover trackers keyed by path, or by action name and path, and paint() reads
 * their progress back with the same keys. Previews come from m_previews. A preview not yet ready
 * sets m_paintedPending, which startPaint() clears before a pass and paintedPendingPicture()
 * reports after it.
 */
#include "view/details/modern_file_card.h"

#include "model/storage/storage_item.h"
#include "utils/colors.h"
#include "utils/row_dates.h"
#include "view/details/file_card_kind.h"
#include "view/details/file_list_model.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/row_action_button.h"
#include "widgets/card_shadow.h"
#include "widgets/shimmer.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal fileTileRadius = 10;
constexpr int kindIconSize = 24;
constexpr int fileActionGap = 4;
constexpr int textGap = 12;
const QColor downloadAccent{0x10, 0xB9, 0x81};
const QColor renameAccent{0x3B, 0x82, 0xF6};

const KitStyle &fileCardKit()
{
    return KitStyle::files();
}

// Joins the action name and the path with a newline, so the three actions of one row never share a
// key. hover() and paintContent() must use the same action names.
QString actionKey(const char *action, const QString &path)
{
    return QLatin1String(action) + QLatin1Char('\n') + path;
}

// What a row's width holds besides its six shares of text: the room beside
// the box, its padding, the checkbox slot, the picture and the actions.
constexpr int fixedWidth = 2 * ModernFileCard::sideRoom + 4 * ModernFileCard::padding + ModernFileCard::checkboxSlot
                           + ModernFileCard::thumbnailSide + ModernFileCard::actionsWidth;

// One font for the date and size columns, shared by painting, fitting and dateColumnWidth() so
// their measures match.
QFont dateFont()
{
    return KitStyle::font(13, 400);
}

// `text` as a column of `area` shows it in `font`: cut with an ellipsis
// where it does not fit before the gap to the next column.
QString fitted(const QFont &font, const QRectF &area, const QString &text)
{
    // Elides to the column width less textGap; the width is clamped at zero so very narrow columns
    // never get a negative width.
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, area.width() - textGap));
}

void drawElided(QPainter &p, const QRectF &area, const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    // Trims the drawing rect by the same textGap that fitted() subtracts, so the text ends before
    // the next column starts.
    p.drawText(area.adjusted(0, 0, -textGap, 0), alignment | Qt::AlignVCenter, fitted(p.font(), area, text));
}

} // namespace

// The base gets the row pitch, 72 + 12 = 84, and twice the thumbnail side, 96.
ModernFileCard::ModernFileCard(QObject *parent)
    : RowCardDelegate(rowHeight + rowGap, thumbnailSide * 2, parent)
    , m_downloadIcon(QStringLiteral(":/view/details/icons/download.svg"))
    , m_renameIcon(QStringLiteral(":/view/details/icons/edit.svg"))
    , m_deleteIcon(QStringLiteral(":/view/details/icons/delete.svg"))
{
}

ModernFileCard::Geometry ModernFileCard::geometry(const QRect &item)
{
    Geometry g;
    // The box is inset by sideRoom on each side and by half the gap at the top, so an 84 px item
    // holds the 72 px box with 6 px above and below it.
    g.box = QRectF(item.left() + sideRoom, item.top() + rowGap / 2.0, item.width() - 2 * sideRoom, rowHeight);
    const qreal middle = g.box.center().y();
    const qreal left = g.box.left() + padding;
    const qreal right = g.box.right() - padding;
    const int box = fileCardKit().checkbox.side;
    g.checkbox = QRectF(left, middle - box / 2.0, box, box);
    // The thumbnail follows the full 32 px checkbox slot plus another padding, whatever the
    // checkbox's own side.
    g.thumbnail = QRectF(left + checkboxSlot + padding, middle - thumbnailSide / 2.0, thumbnailSide, thumbnailSide);
    const qreal textLeft = g.thumbnail.right() + padding;
    // Worked example: fixedWidth is 2·8 + 4·16 + 32 + 48 + 120 = 280, so an 880 px item gives a
    // share of 100. The name gets 300 and the created, size and modified columns get 100 each;
    // modified ends exactly where the 120 px actions begin. Items narrower than 280 px leave
    // zero-width text columns.
    const qreal share = std::max<qreal>(0, item.width() - fixedWidth) / 6;
    g.name = QRectF(textLeft, g.box.top(), 3 * share, rowHeight);
    g.created = QRectF(g.name.right(), g.box.top(), share, rowHeight);
    g.size = g.created.translated(share, 0);
    g.modified = g.size.translated(share, 0);
    g.actions = QRectF(right - actionsWidth, g.box.top(), actionsWidth, rowHeight);
    const int side = RowActionButton::side(fileCardKit());
    // The buttons are laid from the inner right edge leftward, each one button side plus
    // fileActionGap apart: delete, then rename, then download.
    g.remove = QRectF(right - side, middle - side / 2.0, side, side);
    g.rename = g.remove.translated(-(side + fileActionGap), 0);
    g.download = g.rename.translated(-(side + fileActionGap), 0);
    return g;
}

int ModernFileCard::widthForColumns(qreal columnWidth)
{
    // Reverses the share split. ceil keeps each share at least columnWidth; for example, 90.5
    // gives 280 + 543 = 823.
    return fixedWidth + int(std::ceil(6 * columnWidth));
}

qreal ModernFileCard::dateColumnWidth()
{
    // textGap is added back because fitted() takes it away before eliding.
    return widestDateWidth(dateFont()) + textGap;
}

QString ModernFileCard::shownDate(const QRect &item, const QString &date)
{
    // The three narrow columns are equally wide, so the created column stands for them all.
    return fitted(dateFont(), geometry(item).created, date);
}

ModernFileCard::Target ModernFileCard::targetAt(const QRect &item, const QPoint &pos)
{
    const Geometry g = geometry(item);
    // Points in the side room or in the gap between rows hit no row. The actions are tested before
    // the checkbox zone, which reaches 6 px left of the box, 10 px above and below it, and right
    // to the end of the 32 px slot. Anything else in the box is the row.
    if (!g.box.contains(pos))
        return Target::none;
    if (g.download.contains(pos))
        return Target::download;
    if (g.rename.contains(pos))
        return Target::rename;
    if (g.remove.contains(pos))
        return Target::remove;
    // The checkbox's whole slot takes its taps, seen or not.
    if (g.checkbox.adjusted(-6, -10, checkboxSlot - g.checkbox.width(), 10).contains(pos))
        return Target::checkbox;
    return Target::row;
}

void ModernFileCard::hover(const QString &path, Target target)
{
    // An empty path clears the row hover once the pointer leaves the rows; every other target
    // keeps the row hovered.
    m_rowHover.hoverOnly(target == Target::none ? QString() : path);
    // Only one action is hovered at a time; row, checkbox and none call leaveAll() on the action
    // hovers.
    switch (target) {
    case Target::download:
        m_actionHover.hoverOnly(actionKey("download", path));
        break;
    case Target::rename:
        m_actionHover.hoverOnly(actionKey("rename", path));
        break;
    case Target::remove:
        // The remove target is keyed "delete", the same name paintContent() reads.
        m_actionHover.hoverOnly(actionKey("delete", path));
        break;
    default:
        m_actionHover.leaveAll();
        break;
    }
}

void ModernFileCard::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows from any other model are left unpainted.
    const auto *model = qobject_cast<const FileListModel *>(index.model());
    if (!model)
        return;
    const int row = index.row();
    const StorageItem &file = model->fileAt(row);
    const bool selected = model->isSelected(row);
    // Progress runs from 0 to 1 and drives the shadow, the box, the checkbox and the action
    // opacity.
    const qreal hover = m_rowHover.progress(file.path);
    const Geometry g = geometry(option.rect);

    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shadow arguments grow with hover from 4, 0.03 and 2 at rest to 12, 0.06 and 4 when fully
    // hovered. The shadow is drawn before the box so the box lies over it.
    CardShadow::paint(p, g.box, boxRadius, qRound(4 + 8 * hover), 0.03 + 0.03 * hover, 2 + 2 * hover);
    paintBox(p, g.box, boxRadius, selected, hover);
    paintCheckbox(p, g.checkbox, fileCardKit(), selected, hover);
    paintThumbnail(p, g.thumbnail, file, model->picturePath(row));
    paintContent(p, g, file, hover);
    p.restore();
}

void ModernFileCard::paintContent(QPainter &p, const Geometry &g, const StorageItem &file, qreal hover) const
{
    p.setFont(KitStyle::font(14, 600));
    p.setPen(KitColors::slate900);
    drawElided(p, g.name, file.name);

    p.setFont(dateFont());
    p.setPen(KitColors::slate500);
    // Both date columns show the update time; a file without one shows the current time, formatted
    // once and reused.
    const QString date = formatRowDate(file.updated.value_or(QDateTime::currentDateTime()));
    drawElided(p, g.created, date);
    drawElided(p, g.size, FileCardKind::_fileSize(file.size));
    drawElided(p, g.modified, date);

    // The actions fade from 40 % at rest to full while the row is hovered. Each button's own hover
    // uses the keys hover() set. Opacity goes back to 1 afterwards.
    p.setOpacity(0.4 + 0.6 * hover);
    RowActionButton::paint(p, g.download.topLeft(), m_downloadIcon, downloadAccent,
                           m_actionHover.progress(actionKey("download", file.path)), fileCardKit());
    RowActionButton::paint(p, g.rename.topLeft(), m_renameIcon, renameAccent,
                           m_actionHover.progress(actionKey("rename", file.path)), fileCardKit());
    RowActionButton::paint(p, g.remove.topLeft(), m_deleteIcon, KitColors::red500,
                           m_actionHover.progress(actionKey("delete", file.path)), fileCardKit());
    p.setOpacity(1);
}

void ModernFileCard::paintThumbnail(QPainter &p, const QRectF &square, const StorageItem &file,
                                    const std::optional<QString> &picture) const
{
    // A file with no picture path gets the kind tile at once.
    if (!picture) {
        paintKindTile(p, square, file.name);
        return;
    }
    // A missing update time passes an invalid QDateTime; the same path and time go to both
    // preview() and hasFailed().
    const QDateTime modified = file.updated.value_or(QDateTime());
    const QImage preview = m_previews.preview(*picture, modified);
    if (preview.isNull()) {
        // A preview that failed falls back to the kind tile instead of shimmering.
        if (m_previews.hasFailed(*picture, modified)) {
            paintKindTile(p, square, file.name);
            return;
        }
        // Marks this pass as having drawn a pending picture; the member is mutable because paint()
        // is const.
        m_paintedPending = true;
        QPainterPath shape;
        shape.addRoundedRect(square, fileTileRadius, fileTileRadius);
        p.fillPath(shape, Qt::white);
        // The phase comes from the shared clock, so every pending tile shimmers in step.
        shimmer::paint(p, shape, square, ShimmerClock::shared().phase());
        return;
    }
    // A ready preview gets its own small shadow and is drawn into the rounded square by
    // paintCover().
    CardShadow::paint(p, square, fileTileRadius, 6, 0.10, 2);
    paintCover(p, square, preview, fileTileRadius);
}

void ModernFileCard::paintKindTile(QPainter &p, const QRectF &square, const QString &name) const
{
    // The kind comes from the file name alone. Its colour fills the tile at 10 % and tints the 24
    // px icon centred on it.
    const FileCardKind::Kind kind = FileCardKind::of(name);
    const QColor colour = FileCardKind::_fileColor(kind);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(colour, 0.10));
    p.drawRoundedRect(square, fileTileRadius, fileTileRadius);
    // Pixmaps are made at the device pixel ratio, or 1 when the painter has no device.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawPixmap(square.center() - QPointF(kindIconSize, kindIconSize) / 2,
                 tintedPixmap(FileCardKind::_fileIcon(kind), colour, kindIconSize, ratio));
}
