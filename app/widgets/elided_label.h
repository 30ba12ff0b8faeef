#pragma once

#include <QColor>
#include <QWidget>

// Plain text on at most `lineLimit` lines, wrapped at word boundaries and cut
// with an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    ElidedLabel(int lineLimit, int pixelSize, int weight, const QColor &color, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setColor(const QColor &color);
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    QColor m_color;
    int m_lineLimit;
};
