/*
 * A table view over a SheetModel, seen through a SheetGridModel proxy that adds the delete-button
 * column, with SheetCellDelegate painting every cell. The view turns input into signals and leaves
 * the action to whoever listens: header clicks and menus, row menus, delete clicks, picture clicks
 * with whether the release hit "Retry", and Space on button-like cells. setPictures routes upload
 * and thumbnail changes to repaints of only the cells concerned. Column widths are set again
 * whenever columns are inserted or removed or the model resets. mouseReleaseEvent records the
 * position before the base class emits clicked, and onClicked reads it.
 */
#include "widgets/excel/sheet_grid.h"

#include "controller/sheet_picture_uploads.h"
#include "model/sheet/sheet_model.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/picture_cell_painter.h"
#include "widgets/excel/sheet_cell_delegate.h"
#include "widgets/excel/sheet_grid_model.h"
#include "widgets/excel/sheet_header_view.h"
#include "widgets/excel/sheet_picture_loader.h"
#include "widgets/text_montserrat.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

SheetGrid::SheetGrid(SheetModel &sheet, QWidget *parent)
    : QTableView(parent)
    , m_grid(new SheetGridModel(this))
    , m_delegate(new SheetCellDelegate(*m_grid, this))
    , m_sheet(sheet)
{
    // The proxy is attached to the sheet before the headers and the view start using it.
    m_grid->setSourceModel(&sheet);
    m_columns = new SheetHeaderView(Qt::Horizontal, *m_grid, this);
    m_rows = new SheetHeaderView(Qt::Vertical, *m_grid, this);
    setHorizontalHeader(m_columns);
    setVerticalHeader(m_rows);
    setModel(m_grid);
    setItemDelegate(m_delegate);

    setCornerButtonEnabled(false);
    // Nothing can be selected, but the current index still moves, and the delegate draws the focus
    // ring from it.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any trigger opens an editor on a text cell; the delegate refuses editors for the other
    // cells.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // Needed so mouseMoveEvent runs with no button held, which the cursor changes and the delete
    // tile's hover tint rely on.
    setMouseTracking(true);
    setShowGrid(true);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: %1; border: none; }")
                      .arg(ExcelStyle::gridLine.name()));

    // A "#" label covers the corner where the headers meet, in place of the disabled corner
    // button; updateGeometries positions it.
    m_corner = new QLabel(QStringLiteral("#"), this);
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->setFont(TextMontserrat::montserrat(14, 600));
    m_corner->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; }").arg(ExcelStyle::headerFill.name()));

    // The delete column's header neither reports clicks nor opens a menu.
    connect(m_columns, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != m_grid->deleteColumn())
            emit columnClicked(section);
    });
    connect(m_columns, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const int section = m_columns->logicalIndexAt(pos);
        if (section >= 0 && section != m_grid->deleteColumn())
            emit columnMenuRequested(section, m_columns->mapToGlobal(pos));
    });
    connect(m_rows, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const int section = m_rows->logicalIndexAt(pos);
        if (section >= 0)
            emit rowMenuRequested(section, m_rows->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::clicked, this, &SheetGrid::onClicked);
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_grid, signal, this, &SheetGrid::fixSectionSizes);
    connect(m_grid, &QAbstractItemModel::modelReset, this, &SheetGrid::fixSectionSizes);
    // Sets the widths for the columns that exist before any change arrives.
    fixSectionSizes();
}

QModelIndex SheetGrid::gridIndex(int row, int column) const
{
    return m_grid->index(row, column);
}

QRect SheetGrid::deleteButtonRect(int row) const
{
    return visualRect(m_grid->index(row, m_grid->deleteColumn()));
}

void SheetGrid::setPictures(const SheetPictureUploads *uploads, SheetPictureLoader *loader)
{
    m_delegate->setPictures(uploads, loader);
    connect(uploads, &SheetPictureUploads::cellChanged, this, &SheetGrid::repaintCell);
    connect(loader, &SheetPictureLoader::thumbnailReady, this, &SheetGrid::repaintPicture);
}

bool SheetGrid::isPictureCell(int row, int column) const
{
    return m_delegate->isPictureCell(m_grid->index(row, column));
}

void SheetGrid::repaintCell(quint64 rowId, quint64 columnId)
{
    // Stable ids become a sheet index, then a grid index; ids that no longer resolve repaint
    // nothing.
    const QModelIndex cell = m_sheet.cellIndex(rowId, columnId);
    if (cell.isValid())
        viewport()->update(visualRect(m_grid->mapFromSource(cell)));
}

void SheetGrid::repaintPicture(const QString &address)
{
    // Only the cells in sight can show it.
    const QRect shown = viewport()->rect();
    // rowAt and columnAt return -1 past the last section. The first row and column clamp to 0, and
    // the last ones fall back to the final row or to the column just before the delete column.
    const int firstRow = std::max(0, rowAt(shown.top()));
    const int lastRow = rowAt(shown.bottom()) < 0 ? m_grid->rowCount() - 1 : rowAt(shown.bottom());
    const int firstColumn = std::max(0, columnAt(shown.left()));
    const int lastColumn = columnAt(shown.right()) < 0 ? m_grid->deleteColumn() - 1 : columnAt(shown.right());
    for (int column = firstColumn; column <= lastColumn && column < m_grid->deleteColumn(); ++column) {
        // The column type comes from the header, so one index per column answers for every row;
        // with no rows the index is invalid and the column is skipped.
        if (!isPictureCell(firstRow, column))
            continue;
        for (int row = firstRow; row <= lastRow; ++row) {
            // Each visible cell holding that address is updated, wherever it sits in the column.
            if (m_sheet.text(row, column) == address)
                viewport()->update(visualRect(m_grid->index(row, column)));
        }
    }
}

void SheetGrid::fixSectionSizes()
{
    // Sections inserted later take the default width; the delete buttons'
    // column moves with every column change.
    const int last = m_grid->deleteColumn();
    for (int column = 0; column < last; ++column) {
        // Only sections whose width differs are resized, to avoid needless relayouts.
        if (m_columns->sectionSize(column) != ExcelStyle::cellWidth)
            m_columns->resizeSection(column, ExcelStyle::cellWidth);
    }
    // The delete column is always the last one, and it takes the side width.
    m_columns->resizeSection(last, ExcelStyle::sideColumnWidth);
}

void SheetGrid::onClicked(const QModelIndex &index)
{
    if (m_grid->isDeleteColumn(index)) {
        emit deleteRowClicked(index.row());
        return;
    }
    if (!m_delegate->isPictureCell(index))
        return;
    // onRetry depends only on position: it is true for any picture cell whose release fell in the
    // retry rect, whatever its status.
    emit pictureClicked(index.row(), index.column(),
                        PictureCellPainter::retryRect(visualRect(index)).contains(m_releasedAt));
}

void SheetGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The click is told from inside the base's release.
    m_releasedAt = event->position().toPoint();
    QTableView::mouseReleaseEvent(event);
}

void SheetGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool presses = m_grid->isDeleteColumn(current) || m_delegate->isPictureCell(current);
    // Only Space with no modifiers on a delete or picture cell is taken; every other key, Tab
    // included, goes to the base view.
    if (!presses || event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    // Held Space is accepted but acts once, on the first press.
    if (event->isAutoRepeat())
        return;
    if (m_grid->isDeleteColumn(current))
        emit deleteRowClicked(current.row());
    else
        emit pictureClicked(current.row(), current.column(), false);
}

void SheetGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The event carries a global position, mapped into the viewport to find the cell; picture
    // cells get their own menu signal, and any other cell goes to the base view.
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (m_delegate->isPictureCell(index)) {
        emit pictureMenuRequested(index.row(), index.column());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void SheetGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Setting the headers in the constructor triggers this before the corner label exists.
    if (!m_corner)
        return;
    const int frame = frameWidth();
    // The label spans the vertical header's width and the horizontal header's height, and is
    // raised so the headers do not cover it.
    m_corner->setGeometry(frame, frame, m_rows->width(), m_columns->height());
    m_corner->raise();
}

void SheetGrid::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    // A hand over the delete buttons and picture cells, the text cursor over
    // the text cells.
    const QModelIndex under = indexAt(event->position().toPoint());
    const bool overButton = m_grid->isDeleteColumn(under) || m_delegate->isPictureCell(under);
    // The cursor is set on the viewport, where the cells are drawn.
    viewport()->setCursor(overButton ? Qt::PointingHandCursor : Qt::IBeamCursor);
}
