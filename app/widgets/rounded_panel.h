#pragma once

#include <QColor>
#include <QWidget>

// A rounded box that holds other widgets: the cards, the hint and the
// path boxes of the sync centre and the settings page.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill = Qt::white;
        // No border when transparent.
        QColor border{0xE5, 0xE7, 0xEB};
        qreal radius = 16;
    };

    explicit RoundedPanel(const Look &look, QWidget *parent = nullptr);
    // A white card with a light border.
    explicit RoundedPanel(QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
