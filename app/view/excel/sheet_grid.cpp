/*
 * Sets up a table view over a SheetGridModel fed by the sheet, with its own headers, a cell
 * delegate and a "#" label over the top-left corner, and turns clicks and context-menu requests
 * into signals. The column at deleteColumn holds the rows' delete buttons. Header clicks and menus
 * there are ignored, and cell clicks there become deleteRowClicked. Column widths are reapplied
 * after each column insertion, removal or model reset. The corner label is placed again each time
 * the view lays out its headers.
 */
#include "view/excel/sheet_grid.h"

#include "model/sheet/sheet_model.h"
#include "view/excel/excel_style.h"
#include "view/excel/sheet_cell_delegate.h"
#include "view/excel/sheet_grid_model.h"
#include "view/excel/sheet_header_view.h"
#include "widgets/text_montserrat.h"

#include <QLabel>
#include <QMouseEvent>

SheetGrid::SheetGrid(SheetModel &sheet, QWidget *parent)
    : QTableView(parent)
    , m_grid(new SheetGridModel(this))
{
    m_grid->setSourceModel(&sheet);
    m_columns = new SheetHeaderView(Qt::Horizontal, *m_grid, this);
    m_rows = new SheetHeaderView(Qt::Vertical, *m_grid, this);
    setHorizontalHeader(m_columns);
    setVerticalHeader(m_rows);
    setModel(m_grid);
    setItemDelegate(new SheetCellDelegate(*m_grid, this));

    // The corner is covered by m_corner, so the select-all corner button is turned off.
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any trigger, including a single click or a keystroke, opens the delegate's editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    setShowGrid(true);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: %1; border: none; }")
                      .arg(ExcelStyle::gridLine.name()));

    // The label is a plain child of the view, positioned by hand in updateGeometries.
    m_corner = new QLabel(QStringLiteral("#"), this);
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->setFont(TextMontserrat::montserrat(14, 600));
    m_corner->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; }").arg(ExcelStyle::headerFill.name()));

    connect(m_columns, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != m_grid->deleteColumn())
            emit columnClicked(section);
    });
    connect(m_columns, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const int section = m_columns->logicalIndexAt(pos);
        // logicalIndexAt gives -1 past the last section, so a right-click on empty header space
        // asks for no menu.
        if (section >= 0 && section != m_grid->deleteColumn())
            emit columnMenuRequested(section, m_columns->mapToGlobal(pos));
    });
    connect(m_rows, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const int section = m_rows->logicalIndexAt(pos);
        if (section >= 0)
            emit rowMenuRequested(section, m_rows->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::clicked, this, &SheetGrid::onClicked);
    // Adding or removing a column shifts deleteColumn, so its width must be set again.
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_grid, signal, this, &SheetGrid::fixSectionSizes);
    connect(m_grid, &QAbstractItemModel::modelReset, this, &SheetGrid::fixSectionSizes);
    // Applies the widths to the columns the sheet already has.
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

void SheetGrid::fixSectionSizes()
{
    // Sections inserted later take the default width; the delete buttons'
    // column moves with every column change.
    const int last = m_grid->deleteColumn();
    for (int column = 0; column < last; ++column) {
        // Resizing only changed sections avoids a relayout for each column on every call.
        if (m_columns->sectionSize(column) != ExcelStyle::cellWidth)
            m_columns->resizeSection(column, ExcelStyle::cellWidth);
    }
    m_columns->resizeSection(last, ExcelStyle::sideColumnWidth);
}

void SheetGrid::onClicked(const QModelIndex &index)
{
    if (m_grid->isDeleteColumn(index))
        emit deleteRowClicked(index.row());
}

void SheetGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Calls made while the constructor is still setting up the view come before the label exists.
    if (!m_corner)
        return;
    const int frame = frameWidth();
    // The label matches the row header's width and the column header's height, offset by the frame
    // width.
    m_corner->setGeometry(frame, frame, m_rows->width(), m_columns->height());
    // Raising keeps the label above the headers, which are laid out in the same corner.
    m_corner->raise();
}

void SheetGrid::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler runs first so the table's own hover and editing handling is kept.
    QTableView::mouseMoveEvent(event);
    // A hand over the delete buttons, the text cursor over the cells.
    const bool overButton = m_grid->isDeleteColumn(indexAt(event->position().toPoint()));
    viewport()->setCursor(overButton ? Qt::PointingHandCursor : Qt::IBeamCursor);
}
