#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class ResponsiveWatcher;
class TextMontserrat;

// The empty state: a picture, a title and a subtitle in a centred column,
// smaller and scrollable in a narrow window. In a wide window the picture
// shrinks into the height the texts leave, down to its narrow size; below
// that the column scrolls, so the texts are never drawn over the picture.
class NoPageFound : public QWidget {
    Q_OBJECT
public:
    // `image` names an asset of the application ("asstes/images/...").
    NoPageFound(const QString &title, const QString &subtitle, const QString &image, QWidget *parent = nullptr);

    bool isNarrow() const;
    QSize imageBoxSize() const;
    TextMontserrat *titleText() const;
    TextMontserrat *subtitleText() const;
    // The scroll view that holds the column in a narrow window.
    QScrollArea *scrollArea() const;
    bool isScrollable() const;

    // The resource path of an asset name.
    static QString assetPath(const QString &image);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyForm(bool narrow);
    void fit();
    void setImageBox(int side);
    void setScrolling(bool scrolling);

    ResponsiveWatcher *m_watcher;
    QWidget *m_column;
    QLabel *m_image;
    QPixmap m_picture;
    TextMontserrat *m_title;
    TextMontserrat *m_subtitle;
    QScrollArea *m_scroll;
    QWidget *m_wide;
    QStackedLayout *m_forms;
    bool m_narrow = false;
    int m_imageSide = 0;
};
