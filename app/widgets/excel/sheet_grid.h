#pragma once

#include <QTableView>

class QLabel;
class SheetGridModel;
class SheetHeaderView;
class SheetModel;
class SheetCellDelegate;
class SheetPictureLoader;
class SheetPictureUploads;

// The sheet's grid: fixed 180 by 60 cells, 60 wide row numbers and delete
// buttons, nothing resizable. It tells what the doctor asked for; the page
// decides what happens. Tab goes from cell to cell in the toolkit's order;
// Space (and Return) on a picture cell or a delete button acts as a click.
class SheetGrid : public QTableView {
    Q_OBJECT
public:
    explicit SheetGrid(SheetModel &sheet, QWidget *parent = nullptr);

    SheetGridModel &gridModel() const { return *m_grid; }
    // The cell of the sheet's row and column, in the grid.
    QModelIndex gridIndex(int row, int column) const;
    // Where a sheet row's delete button and a column's header lie, in the
    // viewport's and the header's coordinates.
    QRect deleteButtonRect(int row) const;

    // Picture cells show these uploads' states and the loader's thumbnails;
    // a change repaints only the cells it concerns.
    void setPictures(const SheetPictureUploads *uploads, SheetPictureLoader *loader);
    bool isPictureCell(int row, int column) const;

signals:
    void columnClicked(int column);
    void columnMenuRequested(int column, QPoint globalPos);
    void rowMenuRequested(int row, QPoint globalPos);
    void deleteRowClicked(int row);
    // A click on a picture cell; `onRetry`: on a failed cell's "Retry".
    void pictureClicked(int row, int column, bool onRetry);
    void pictureMenuRequested(int row, int column);

protected:
    void updateGeometries() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fixSectionSizes();
    void onClicked(const QModelIndex &index);
    void repaintCell(quint64 rowId, quint64 columnId);
    void repaintPicture(const QString &address);

    SheetGridModel *m_grid;
    SheetCellDelegate *m_delegate;
    const SheetModel &m_sheet;
    QPoint m_releasedAt;
    SheetHeaderView *m_columns = nullptr;
    SheetHeaderView *m_rows = nullptr;
    QLabel *m_corner = nullptr;
};
