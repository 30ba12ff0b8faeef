#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A count above its label, on a box tinted in the badge's colour.
class TaskStatBadge : public QWidget {
    Q_OBJECT
public:
    TaskStatBadge(const QString &label, const QColor &color, QWidget *parent = nullptr);

    void setCount(int count);
    QString countText() const;
    QString labelText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QLabel *m_count;
    QLabel *m_label;
};
