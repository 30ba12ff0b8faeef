#pragma once

#include <QList>
#include <QSize>

class QPainter;

// The faint square grid of the branding panel: 1 px white lines at 3 %
// opacity every 40 px, from the panel's top-left corner.
class GridPainter {
public:
    static constexpr int spacing = 40;

    // Where the lines across an extent of `extent` px lie: 0, 40, 80, ...
    // while less than the extent.
    static QList<int> linePositions(int extent);

    // Paints the grid over an area of `size` whose top-left corner is the
    // painter's origin.
    static void paint(QPainter &painter, const QSize &size);
};
