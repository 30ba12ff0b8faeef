#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QWidget>

// A square tile (a circle when its radius is half its side) filled with a
// colour or a gradient, holding one symbol in the middle.
class IconTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int size = 48;
        int iconSize = 24;
        qreal radius = 12;
        // A gradient runs over the tile in object coordinates (0 to 1).
        QBrush fill{};
        QColor iconColor{};
    };

    IconTile(const QString &iconName, const Look &look, QWidget *parent = nullptr);

    void setSizes(int size, int iconSize, qreal radius);

    // The blue gradient of the product's logo tile.
    static QBrush logoGradient();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    Look m_look;
};
