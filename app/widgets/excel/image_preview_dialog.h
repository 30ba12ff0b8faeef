#pragma once

#include <QColor>
#include <QCoroTask>
#include <QGraphicsView>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QGraphicsPixmapItem;
class QLabel;
class QStackedLayout;

// The picture shown whole, zoomed with the wheel and panned by dragging,
// between the limits of 0.8 and 2.5 times its fitted size.
class PicturePanner : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double minZoom = 0.8;
    static constexpr double maxZoom = 2.5;

    explicit PicturePanner(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    double zoom() const { return m_zoom; }
    void zoomBy(double factor);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QGraphicsPixmapItem *m_item;
    double m_zoom = 1.0;
};

// The preview of one picture cell: "<column> - Row <n>" with a close
// button, the picture (a spinner while it loads, "Failed to load" when it
// cannot), and "Change" and "Remove".
class ImagePreviewDialog : public QWidget {
    Q_OBJECT
public:
    enum class Action { change, remove };

    static const QString failedText; // "Failed to load"
    // What the window shows through around the preview: black at 87%.
    static QColor barrierColor();

    // `window`: the size of the window, which bounds the picture to 70% of
    // each side.
    ImagePreviewDialog(const QString &address, const QString &caption, QSize window, QWidget *parent = nullptr);

    // Nothing when closed.
    static QCoro::Task<std::optional<Action>> ask(QWidget *from, QString address, QString caption);
    // "<column> - Row <row + 1>".
    static QString captionFor(const QString &columnName, int row);

    QString caption() const;
    bool isPictureShown() const;
    bool hasFailed() const;
    PicturePanner *panner() const { return m_panner; }
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *changeButton() const { return m_change; }
    QAbstractButton *removeButton() const { return m_remove; }

private:
    QCoro::Task<> load(QString address);
    void leaveWith(std::optional<Action> action);

    QSize m_bound;
    QLabel *m_caption;
    QStackedLayout *m_states;
    QWidget *m_loading;
    QWidget *m_failed;
    PicturePanner *m_panner;
    QAbstractButton *m_close;
    QAbstractButton *m_change;
    QAbstractButton *m_remove;
};
