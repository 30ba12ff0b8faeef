/*
 * Paints every cell of the sheet grid and supplies its text editor. paint dispatches on the
 * column: the grid model's extra last column gets a delete tile, and columns whose header reports
 * the image type go through _buildImageCell to PictureCellPainter. The rest draw elided text or
 * the placeholder, and the focus ring is added last. Picture state comes from the uploads and
 * loader given to setPictures, either of which may be null. Text is edited in a SingleLineEdit
 * that commits on each keystroke; setEditorData and setModelData both skip writes when nothing
 * changed, so echoing a typed change back does not reset the field's text and cursor.
 */
#include "widgets/excel/sheet_cell_delegate.h"

#include "model/sheet/sheet_model.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/picture_cell_painter.h"
#include "widgets/excel/sheet_grid_model.h"
#include "widgets/focus_ring.h"
#include "widgets/single_line_edit.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

// Horizontal padding on both sides of cell text; the editor's text margins are derived from it.
constexpr int textInset = 12;

QFont cellFont()
{
    return TextMontserrat::montserrat(14, 400);
}

// The delete button's tile in the middle of its cell.
QRect deleteTile(const QRect &cell)
{
    // Subtracting 17 rather than 18 matches QRect::center's rounding down: a 180x60 cell at the
    // origin has centre (89, 29) and gets a tile from (72, 12) to (107, 47), exactly centred.
    return QRect(cell.center() - QPoint(17, 17), QSize(36, 36));
}

} // namespace

const QString SheetCellDelegate::placeholder = QStringLiteral("Enter text...");

SheetCellDelegate::SheetCellDelegate(const SheetGridModel &grid, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_grid(grid)
{
}

void SheetCellDelegate::setPictures(const SheetPictureUploads *uploads, SheetPictureLoader *loader)
{
    // Neither pointer is owned, and either may be null.
    m_uploads = uploads;
    m_loader = loader;
}

bool SheetCellDelegate::isPictureCell(const QModelIndex &index) const
{
    // An invalid index or the delete column is never a picture cell; for other cells the column's
    // type is read from the header.
    if (!index.isValid() || m_grid.isDeleteColumn(index))
        return false;
    return m_grid.headerData(index.column(), Qt::Horizontal, SheetModel::ColumnTypeRole).toInt() == int(ColumnType::image);
}

void SheetCellDelegate::_buildImageCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    PictureCellPainter::Look look;
    look.text = index.data(Qt::DisplayRole).toString();
    // Looked up by the row and column ids the model exposes; without uploads the Look keeps its
    // default upload status.
    if (m_uploads)
        look.upload = m_uploads->status(index.data(SheetModel::RowIdRole).toULongLong(),
                                        index.data(SheetModel::ColumnIdRole).toULongLong());
    // A thumbnail is only fetched for cells with text that are idle or completed, the two states
    // in which PictureCellPainter draws one.
    const bool showsThumbnail = !look.text.isEmpty() && (look.upload.status == SheetPictureUploads::Status::idle ||
                                                         look.upload.status == SheetPictureUploads::Status::completed);
    if (showsThumbnail && m_loader) {
        look.thumbnailState = m_loader->thumbnailState(look.text);
        look.thumbnail = m_loader->thumbnail(look.text);
    } else if (showsThumbnail) {
        // Without a loader the cell shows its failed icon; otherwise the Look's default loading
        // state would show a spinner that never ends.
        look.thumbnailState = SheetPictureLoader::State::failed;
    }
    PictureCellPainter::paint(painter, option.rect, look);
}

void SheetCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    const bool deleteButton = m_grid.isDeleteColumn(index);
    if (deleteButton)
        paintDeleteButton(painter, option);
    else if (isPictureCell(index))
        _buildImageCell(painter, option, index);
    else
        paintText(painter, option, index);
    // The current cell while the grid holds the focus; a text cell's editor
    // rings itself.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        // The delete tile's ring follows the tile, with radius 8 to match its rounded corners;
        // other cells are ringed with square corners.
        if (deleteButton)
            FocusRing::paint(*painter, QRectF(deleteTile(option.rect)), 8, Qt::white);
        else
            FocusRing::paint(*painter, QRectF(option.rect), 0, Qt::white);
    }
    painter->restore();
}

void SheetCellDelegate::paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect area = option.rect.adjusted(textInset, 0, -textInset, 0);
    painter->setFont(cellFont());
    // An empty cell shows the placeholder in the hint colour. Text is cut with a trailing ellipsis
    // to fit the padded width.
    painter->setPen(text.isEmpty() ? ExcelStyle::hint : ExcelStyle::ink);
    const QString shown = text.isEmpty() ? placeholder : text;
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(painter->font()).elidedText(shown, Qt::ElideRight, area.width()));
}

void SheetCellDelegate::paintDeleteButton(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const QRect tile = deleteTile(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Hovering doubles the tint's alpha, from 20 to 40.
    painter->setBrush(withAlpha(ExcelStyle::danger, hovered ? 40 : 20));
    painter->drawRoundedRect(QRectF(tile), 8, 8);
    const int icon = 20;
    // Unlike the picture painter's icons, this pixmap is tinted again on every paint.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Offsetting by icon/2 - 1 (9) matches the rounding of tile.center().
    painter->drawPixmap(tile.center() - QPoint(icon / 2 - 1, icon / 2 - 1),
                        tintedPixmap(ExcelStyle::icon("delete"), ExcelStyle::danger, icon, ratio));
}

QWidget *SheetCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Returning null keeps delete and picture cells from opening an editor, even though the grid
    // uses every edit trigger.
    if (m_grid.isDeleteColumn(index) || isPictureCell(index))
        return nullptr;
    auto *editor = new SingleLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(cellFont());
    editor->setPlaceholderText(placeholder);
    // Two less than the inset on each side, 10 px.
    editor->setTextMargins(textInset - 2, 0, textInset - 2, 0);
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #041227; border: none; }"));
    // The editor draws its own ring, which is why paint rings only the current cell.
    FocusRing::attach(editor, 0, Qt::white);
    // Typing changes the sheet at once, as a field bound to the cell would.
    connect(editor, &QLineEdit::textEdited, this, &SheetCellDelegate::commitTypedText);
    return editor;
}

void SheetCellDelegate::commitTypedText()
{
    // sender() is the editor whose text was edited; commitData makes the view call setModelData
    // for it.
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

void SheetCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // createEditor only ever makes a SingleLineEdit, so the static cast holds for every editor
    // that reaches here.
    auto *field = static_cast<SingleLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (field->text() != text)
        field->setText(text);
}

void SheetCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<SingleLineEdit *>(editor)->text();
    // Writing only on a change avoids a needless dataChanged for text that is already stored.
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void SheetCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The 1 px inset leaves the grid lines visible around the editor.
    editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
}
