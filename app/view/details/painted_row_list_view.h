#pragma once

#include <QListView>
#include <QPoint>
#include <QTimer>

// The base of the record pages' lists, whose rows a delegate paints: it
// tells which part of which row the user tapped or held, and where the
// pointer is. A part is a number the subclass gives (noTarget off the rows,
// rowTarget for the row itself, checkboxTarget for its checkbox, others for
// its buttons). A press held for
// half a second on a row itself is a long press and no tap; a tap counts
// only when press and release fall on the same part.
class PaintedRowListView : public QListView {
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;
    static constexpr int noTarget = 0;
    static constexpr int rowTarget = 1;
    static constexpr int checkboxTarget = 2;

    explicit PaintedRowListView(QAbstractItemModel *model, QWidget *parent = nullptr);

signals:
    void tapped(int row);
    void checkboxTapped(int row);
    // A tap on one of the row's buttons.
    void partTapped(int row, int target);
    void longPressed(int row);

protected:
    // The part of the row in `item` under `pos`.
    virtual int targetAt(const QRect &item, const QPoint &pos) const = 0;
    // The pointer is over `target` of `row` (-1 and noTarget: off the rows).
    virtual void hover(int row, int target) = 0;
    // The tooltip of a part; none by default.
    virtual QString toolTipOf(int target) const;
    // Repaints the rows on the shared shimmer clock's ticks while `running`
    // (some row shows a shimmer); the clock runs only while a list needs it.
    void runShimmerClock(bool running);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit {
        int row = -1;
        int target = noTarget;
    };

    Hit hitAt(const QPoint &pos) const;
    void hoverAt(const QPoint &pos);
    void cancelPress();

    QTimer m_longPress;
    Hit m_pressed;
    QPoint m_pressPos;
    bool m_pressConsumed = false;
    bool m_shimmering = false;
};
