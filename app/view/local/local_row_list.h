#pragma once

#include "view/local/local_columns.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QStringList>
#include <QTimer>

#include <functional>

// What the icon tile of a row shows: a symbol, a picture that covers the
// tile, or a spinning ring while a picture is awaited. The tile behind is
// the colour at 15 %.
struct LocalRowTile {
    enum class Look { symbol, picture, waiting };
    Look look = Look::symbol;
    QString icon{};
    QColor color{};
    QImage picture{};
};

// What one row of a local page shows.
struct LocalRow {
    QString path;
    QString name;
    // The line under the name; none when empty.
    QString detail{};
    // One text per middle column.
    QStringList columns{};
    LocalRowTile tile{};
    bool selected = false;
};

// The rows of a local page: a scrolled column of rounded rows of one height
// with a check box, an icon tile, the name, the middle columns and icon
// buttons. Only the visible rows are asked for and drawn. A selected row is
// tinted and outlined in the accent colour, changing over 150 ms. Rows are
// reported by index into the list last set; a wheel pull at the top asks
// for a reload.
class LocalRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RowAt = std::function<LocalRow(int index)>;

    static constexpr int fadeMs = 150;
    static constexpr int longPressMs = 500;
    // The wheel turn beyond the top that asks for a reload.
    static constexpr int pullDistance = 240;

    LocalRowList(const LocalColumns::Plan &columns, QStringList buttonIcons, int tileSize, QWidget *parent = nullptr);

    void setColumns(const LocalColumns::Plan &columns);
    // `count` rows, each read from `rowAt` when drawn.
    void setRows(int count, RowAt rowAt);
    // Draws the rows again (their content changed).
    void refresh();
    int rowCount() const { return m_count; }
    // The row at `index` as it is drawn now.
    LocalRow row(int index) const { return m_rowAt(index); }
    // The name of the row at `index` as it is drawn: cut with an ellipsis
    // where the name's column ends.
    QString shownName(int index) const;
    // The width at which the rows show each of `names` whole.
    int widthShowingWhole(const QStringList &names) const;

    // Places in viewport coordinates, for the pointer and for checks.
    QRect rowRect(int index) const;
    QRect checkRect(int index) const;
    QRect buttonRect(int index, int button) const;
    // Where the columns lie across the rows as wide as they are now.
    LocalColumns columnsAt() const;

signals:
    void rowTapped(int index);
    void checkTapped(int index);
    void buttonTapped(int index, int button);
    void longPressed(int index);
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // A place in a row the pointer can be on.
    struct Target {
        int row = -1;
        // -1: the row itself, -2: its check box, otherwise a button.
        int part = -1;
        bool operator==(const Target &other) const { return row == other.row && part == other.part; }
    };
    static constexpr int checkPart = -2;
    static constexpr int rowPart = -1;

    // Where a row is drawn and how far it has gone towards its selected look.
    struct Place {
        QRect rect;
        int index;
        qreal selectedness;
    };

    struct ShownState {
        bool selected = false;
        qint64 changedAt = -fadeMs;
    };

    // The row under `pos`, or -1.
    int rowAt(const QPoint &pos) const;
    Target targetAt(const QPoint &pos) const;
    int rowTop(int index) const;
    void updateScrollRange();
    // How far the row has gone towards its selected look, 0 to 1.
    qreal selectedness(const LocalRow &row);
    void paintRow(QPainter &painter, const LocalRow &row, const Place &place, const LocalColumns &columns);
    void paintTile(QPainter &painter, const LocalRowTile &tile, const QRect &rect);
    QRect tileRect(int index, const LocalColumns &columns) const;
    // Where a row's name and the line under it start.
    int textLeft(const LocalColumns &columns) const;
    // `name` as it fits its column.
    QString nameIn(const QString &name, const LocalColumns &columns) const;
    // A symbol in one colour, made once.
    QPixmap symbol(const QString &name, const QColor &color, int size);
    void setHover(const Target &target);

    LocalColumns::Plan m_plan;
    QStringList m_buttonIcons;
    int m_tileSize;
    int m_count = 0;
    RowAt m_rowAt;
    Target m_hover;
    Target m_pressed;
    QPoint m_pressPos;
    bool m_longPressFired = false;
    QTimer m_longPress;
    // Repaints while a ring spins or a row changes its look.
    QTimer m_motion;
    QElapsedTimer m_clock;
    QHash<QString, ShownState> m_shown;
    QRegion m_moving;
    QHash<QString, QPixmap> m_symbols;
    int m_pull = 0;
};
