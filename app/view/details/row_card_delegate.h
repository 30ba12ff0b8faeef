#pragma once

#include "utils/image_preview_cache.h"
#include "view/details/folder_row_fades.h"
#include "view/details/kit/kit_fade.h"

#include <QStyledItemDelegate>

struct KitStyle;

// The base of the record pages' painted rows: the fades of the hovered row,
// the hovered action and the selection mode, the pictures' previews, and
// what every row draws alike (its box, its checkbox, a picture cut to a
// square). It asks for a repaint whenever one of them moves.
class RowCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    void setSelectionMode(bool on);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // How wide the widest date a row shows ("Sep 30, 2025") is in `font`.
    static qreal widestDateWidth(const QFont &font);

signals:
    // Something the rows show has moved.
    void repaintNeeded();

protected:
    // Rows `pitch` px apart; previews made `previewSide` px large.
    RowCardDelegate(int pitch, int previewSide, QObject *parent);

    // The rounded box: #EEF2FF with a black 2 px border when selected, else
    // white with a border that darkens while hovered.
    static void paintBox(QPainter &painter, const QRectF &box, qreal radius, bool selected, qreal hover);
    // The checkbox shows in selection mode or while the row is hovered.
    void paintCheckbox(QPainter &painter, const QRectF &box, const KitStyle &kit, bool selected, qreal hover) const;
    // Covers `square` with the middle of `picture`, cut to a square.
    static void paintCover(QPainter &painter, const QRectF &square, const QImage &picture, qreal radius);

    FolderRowFades m_rowHover;
    FolderRowFades m_actionHover;
    KitFade m_selectionMode;
    mutable ImagePreviewCache m_previews;

private:
    int m_pitch;
};
