#pragma once

#include "view/details/row_card_delegate.h"

#include <QString>

struct StorageItem;

// One row of the folder files page, painted: a 72 px rounded box (#EEF2FF
// with a black border when selected, a deeper shadow while hovered) holding
// the checkbox (shown in selection mode or while hovered, yet always
// tappable), the file's picture or kind tile, its name, the two date
// columns (both the update time), its size and the Download, Rename and
// Delete actions (at 40 % unless hovered). A device picture shimmers until
// its preview, made off the UI thread, is ready. The list asks it what lies
// under the pointer.
class ModernFileCard : public RowCardDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 72;
    static constexpr int rowGap = 12;
    // Room beside the box for its shadow.
    static constexpr int sideRoom = 8;
    static constexpr int padding = 16;
    static constexpr int checkboxSlot = 32;
    static constexpr int thumbnailSide = 48;
    static constexpr int actionsWidth = 120;
    static constexpr qreal boxRadius = 16;

    enum class Target { none, row, checkbox, download, rename, remove };

    struct Geometry {
        QRectF box;
        QRectF checkbox;
        QRectF thumbnail;
        QRectF name;
        QRectF created;
        QRectF size;
        QRectF modified;
        QRectF actions;
        QRectF download;
        QRectF rename;
        QRectF remove;
    };

    explicit ModernFileCard(QObject *parent = nullptr);

    static Geometry geometry(const QRect &item);
    static Target targetAt(const QRect &item, const QPoint &pos);
    // The row width at which the two date columns and the size column are
    // each `columnWidth` wide.
    static int widthForColumns(qreal columnWidth);
    // How wide a date column must be to show any date whole.
    static qreal dateColumnWidth();
    // What the date columns of a row in `item` show of `date`.
    static QString shownDate(const QRect &item, const QString &date);

    // The pointer is over `target` of the row of `path` (none: off the rows).
    void hover(const QString &path, Target target);
    // Whether the last paint drew a picture still being made.
    bool paintedPendingPicture() const { return m_paintedPending; }
    void startPaint() { m_paintedPending = false; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintContent(QPainter &painter, const Geometry &g, const StorageItem &file, qreal hover) const;
    void paintThumbnail(QPainter &painter, const QRectF &square, const StorageItem &file,
                        const std::optional<QString> &picture) const;
    void paintKindTile(QPainter &painter, const QRectF &square, const QString &name) const;

    mutable bool m_paintedPending = false;
    QString m_downloadIcon;
    QString m_renameIcon;
    QString m_deleteIcon;
};
