#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

// The card shown while a record page downloads: a small spinner,
// "Downloading... <p>%" (with the file's name when there is one, cut with
// an ellipsis when too long) and a thin bar of the fraction done.
class DownloadProgressCard : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QColor fill;
        QColor track;
    };

    explicit DownloadProgressCard(Bar bar, QWidget *parent = nullptr);

    // `fraction` from 0 to 1.
    void setProgress(qreal fraction);
    void setFileName(const QString &name);
    // The whole line, before any cut.
    QString text() const;

    // "Downloading... " and the percentage cut to a whole number, the name
    // before the dots when there is one: "Downloading scan.pdf... 50%".
    static QString textFor(qreal fraction, const QString &name = QString());

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRectF barRect() const;
    void showText();

    Bar m_bar;
    QLabel *m_text;
    QString m_fileName;
    qreal m_fraction = 0;
    QVariantAnimation m_spin;
};
