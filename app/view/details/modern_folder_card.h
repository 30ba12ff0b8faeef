#pragma once

#include "view/details/row_card_delegate.h"

#include <QString>

class FolderListModel;
struct FolderCardLook;

// One row of the folders page, painted: an 80 px rounded box that rises
// while hovered (#EEF2FF with a black border when selected) holding the
// checkbox (shown in selection mode or while hovered), the folder's picture
// or colour tile, its name, its date and the Edit and Delete actions (at
// half opacity unless hovered). While the row's lookup runs it shows
// shimmering shapes. The list asks it what lies under the pointer.
class ModernFolderCard : public RowCardDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 80;
    static constexpr int rowGap = 12;
    // Room beside the box for its shadow.
    static constexpr int sideRoom = 16;
    static constexpr int checkboxSlot = 32;
    static constexpr int thumbnailSide = 56;
    static constexpr int actionsWidth = 100;
    static constexpr int padding = 20;

    enum class Target { none, row, checkbox, edit, remove };

    struct Geometry {
        QRectF box;
        QRectF checkbox;
        QRectF thumbnail;
        QRectF name;
        QRectF date;
        QRectF edit;
        QRectF remove;
    };

    explicit ModernFolderCard(QObject *parent = nullptr);

    static Geometry geometry(const QRect &item);
    static Target targetAt(const QRect &item, const QPoint &pos);
    // The row width at which the date column is `columnWidth` wide.
    static int widthForDateColumn(qreal columnWidth);
    // How wide the date column must be to show any date whole.
    static qreal dateColumnWidth();
    // What the date column of a row in `item` shows of `date`.
    static QString shownDate(const QRect &item, const QString &date);

    // The pointer is over `target` of the row of `path` (none: off the rows).
    void hover(const QString &path, Target target);
    // The box's elevation, 0 at rest to 8 while hovered.
    qreal elevation(const QString &path) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintContent(QPainter &painter, const Geometry &g, const QString &name, const FolderCardLook &look,
                      bool selected, qreal hover, const QString &path) const;
    void paintLoading(QPainter &painter, const Geometry &g) const;
    void paintThumbnail(QPainter &painter, const QRectF &square, const FolderCardLook &look) const;
    void paintColourTile(QPainter &painter, const QRectF &square, const QColor &colour) const;

    QString m_folderIcon;
    QString m_editIcon;
    QString m_deleteIcon;
};
