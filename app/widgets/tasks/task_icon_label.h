#pragma once

#include <QColor>
#include <QLabel>

// One of the copy jobs' line icons ("sync", "clock", "check_circle", "error",
// "upload", "download", "close", "retry", "checklist", "clear_all") at a
// square size, drawn in one colour.
class TaskIconLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString iconName READ iconName)
    Q_PROPERTY(QColor color READ color)
public:
    TaskIconLabel(const QString &iconName, const QColor &color, int size, QWidget *parent = nullptr);

    void setIcon(const QString &iconName, const QColor &color);
    QString iconName() const;
    QColor color() const;

    // The icon as a pixmap, for buttons.
    static QIcon icon(const QString &iconName, const QColor &color, int size);

private:
    void render();

    QString m_iconName;
    QColor m_color;
    int m_size;
};
