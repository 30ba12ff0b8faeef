#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QVariantAnimation;

// What a toast shows and how it looks.
struct ToastContent {
    QString title;
    QString message;
    QColor fill;
    qreal radius = 0;
    QColor textColor;
    int width = 300;
    // Zero: as high as the wrapped message needs. With wrapMessage, the
    // least height: a message of more lines makes the box higher.
    int height = 60;
    QIcon icon{};
    // The message wraps instead of being cut at the box's edge.
    bool wrapMessage = false;
};

// A transient box in the window's top layer: it slides in at the bottom
// centre and is removed after its lifetime or when tapped. Toasts shown in
// quick succession lie on top of one another.
class Toast : public QWidget {
    Q_OBJECT
public:
    struct Timings {
        int slideInMs = 1500;
        int lifetimeMs = 3000;
    };

    // Shows `content` in the top layer of `context`'s window; nothing (and
    // no toast) when that window has no top layer.
    static Toast *present(const ToastContent &content, const QWidget *context);

    // For tests: shorter motion and lifetime.
    static Timings timings();
    static void setTimings(const Timings &timings);

    const ToastContent &content() const;
    // Where the toast comes to rest in its layer.
    QRect restingGeometry() const;

    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Toast(const ToastContent &content, QWidget *layer);

    QSize boxSize() const;
    // The room the icon and the padding leave around the text.
    QMarginsF textMargins() const;
    QRectF textArea() const;
    void slideIn();
    void followLayer();

    ToastContent m_content;
    QVariantAnimation *m_slide;
    bool m_dismissed = false;
};
