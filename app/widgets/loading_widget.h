#pragma once

#include <QWidget>

class QVariantAnimation;

// The busy indicator: a 48 px ink-drop spinner in the middle of the space it
// is given. It runs until it is removed.
class LoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWidget(QWidget *parent = nullptr);

    bool isRunning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_spin;
};
