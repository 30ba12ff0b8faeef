#pragma once

#include <QWidget>

#include <functional>

class TextMontserrat;

// A column title at the start of its row; a tap runs the callback. It keeps
// no sort order: what a tap means is the caller's affair.
class TableHeader : public QWidget {
    Q_OBJECT
public:
    TableHeader(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);

    TextMontserrat *titleText() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isOnTitle(const QMouseEvent *event) const;

    bool m_pressed = false;
    std::function<void()> m_onTap;
    TextMontserrat *m_title;
};
