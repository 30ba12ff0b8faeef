#pragma once

#include <QWidget>

class IconTile;
class TextMontserrat;

// The product's logo: a rounded tile with a folder symbol on the blue
// gradient, then "Vandro" in bold. The tile follows the name's size.
class LogoRow : public QWidget {
    Q_OBJECT
public:
    explicit LogoRow(qreal nameSize, QWidget *parent = nullptr);

    void setNameSize(qreal nameSize);

private:
    IconTile *m_tile;
    TextMontserrat *m_name;
};
