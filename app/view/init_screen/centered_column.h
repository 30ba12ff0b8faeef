#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A column of at most a given width, centred in its area with margins
// around it; the area scrolls vertically when the column does not fit. The
// margins narrow when the column's content needs the room.
class CenteredColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit CenteredColumn(QWidget *parent = nullptr);

    QWidget *column() const { return m_column; }
    QVBoxLayout *columnLayout() const { return m_layout; }

    void setMetrics(int horizontalMargin, int verticalMargin, int maxWidth);
    int horizontalMargin() const { return m_horizontalMargin; }
    int maxColumnWidth() const { return m_maxWidth; }
    // The height the column needs, with its margins, in an area `areaWidth` wide.
    int contentHeightFor(int areaWidth) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void place();
    int columnWidthFor(int areaWidth) const;
    int columnHeightFor(int columnWidth) const;

    QWidget *m_canvas;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    int m_horizontalMargin = 0;
    int m_verticalMargin = 0;
    int m_maxWidth = QWIDGETSIZE_MAX;
    bool m_placing = false;
};
