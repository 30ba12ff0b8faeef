#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QWidget>

// A square tile (a circle when its radius is half its side) filled with a
// colour or a gradient, holding one tinted symbol in the middle.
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

    IconTile(const QIcon &icon, const Look &look, QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    // A fill running from `from` at the top left corner to `to` at the
    // bottom right one.
    static QBrush diagonalGradient(const QColor &from, const QColor &to);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    Look m_look;
};
