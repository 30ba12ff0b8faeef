#pragma once

#include <QAbstractButton>

// The 56 x 56 filter button; a dot marks it while a type filter is set.
// Tab reaches it and rings it.
class HomeFilterButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HomeFilterButton(QWidget *parent = nullptr);

    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_marked = false;
};
