#pragma once

#include <QTableView>

class QLabel;
class SheetGridModel;
class SheetHeaderView;
class SheetModel;

// The sheet's grid: fixed 180 by 60 cells, 60 wide row numbers and delete
// buttons, nothing resizable. It tells what the doctor asked for; the page
// decides what happens.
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

signals:
    void columnClicked(int column);
    void columnMenuRequested(int column, QPoint globalPos);
    void rowMenuRequested(int row, QPoint globalPos);
    void deleteRowClicked(int row);

protected:
    void updateGeometries() override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fixSectionSizes();
    void onClicked(const QModelIndex &index);

    SheetGridModel *m_grid;
    SheetHeaderView *m_columns = nullptr;
    SheetHeaderView *m_rows = nullptr;
    QLabel *m_corner = nullptr;
};
