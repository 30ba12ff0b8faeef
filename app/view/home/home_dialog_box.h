#pragma once

#include <QWidget>

class QVBoxLayout;

// The white rounded box of the home page's dialogs; its children are laid
// out in a column and stay transparent so the corners stay clean.
class HomeDialogBox : public QWidget {
    Q_OBJECT
public:
    HomeDialogBox(int width, qreal radius, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    QVBoxLayout *m_column;
};
