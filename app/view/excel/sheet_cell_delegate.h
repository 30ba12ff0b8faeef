#pragma once

#include <QStyledItemDelegate>

class SheetGridModel;

// Draws the grid's cells without a widget per cell: a text cell shows its
// text on one line, or "Enter text..." in grey when empty; the last column
// shows each row's delete button. Editing uses a borderless single-line
// field that writes to the sheet as it is typed.
class SheetCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static const QString placeholder; // "Enter text..."

    explicit SheetCellDelegate(const SheetGridModel &grid, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void commitTypedText();
    void paintDeleteButton(QPainter *painter, const QStyleOptionViewItem &option) const;

    const SheetGridModel &m_grid;
};
