#pragma once

#include <QWidget>

#include <functional>

class TextMontserrat;

// A column title at the start of its row; a tap runs the callback. It keeps
// no sort order: what a tap means is the caller's affair. A title without
// room on one line wraps, its lines centred under each other.
class TableHeader : public QWidget {
    Q_OBJECT
public:
    TableHeader(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);

    TextMontserrat *titleText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isOnTitle(const QMouseEvent *event) const;
    // How wide the title stands in a header `width` wide.
    int titleWidth(int width) const;

    bool m_pressed = false;
    std::function<void()> m_onTap;
    TextMontserrat *m_title;
};
