#pragma once

#include <QWidget>

// The branding panel's tagline on a fully rounded brand-blue pill.
class TaglinePill : public QWidget {
    Q_OBJECT
public:
    explicit TaglinePill(const QString &text, qreal textSize, QWidget *parent = nullptr);

    qreal textSize() const;
    void setTextSize(qreal size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
