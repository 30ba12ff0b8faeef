#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

// The card shown while selected folders download: a small spinner,
// "Downloading... <p>%" and a thin bar of the fraction done.
class DownloadProgressCard : public QWidget {
    Q_OBJECT
public:
    explicit DownloadProgressCard(QWidget *parent = nullptr);

    // `fraction` from 0 to 1.
    void setProgress(qreal fraction);
    QString text() const;

    // "Downloading... " and the percentage cut to a whole number.
    static QString textFor(qreal fraction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRectF barRect() const;

    QLabel *m_text;
    qreal m_fraction = 0;
    QVariantAnimation m_spin;
};
