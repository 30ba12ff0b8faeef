#pragma once

#include <QStyledItemDelegate>

class SheetGridModel;
class SheetPictureLoader;
class SheetPictureUploads;

// Draws the grid's cells without a widget per cell: a text cell shows its
// text on one line, or "Enter text..." in grey when empty; a picture cell
// its upload state or thumbnail; the last column shows each row's delete
// button. Editing uses a borderless single-line
// field that writes to the sheet as it is typed. The current cell shows the
// focus ring while the grid or the cell's field has the focus.
class SheetCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static const QString placeholder; // "Enter text..."

    explicit SheetCellDelegate(const SheetGridModel &grid, QObject *parent = nullptr);

    // Where picture cells take their upload states and thumbnails from;
    // without them they show as idle.
    void setPictures(const SheetPictureUploads *uploads, SheetPictureLoader *loader);
    bool isPictureCell(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void commitTypedText();
    void paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintDeleteButton(QPainter *painter, const QStyleOptionViewItem &option) const;

    // A picture cell: its frame in the colour of its upload status around
    // what the status shows.
    void _buildImageCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const SheetGridModel &m_grid;
    const SheetPictureUploads *m_uploads = nullptr;
    SheetPictureLoader *m_loader = nullptr;
};
