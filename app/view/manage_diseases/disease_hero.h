#pragma once

#include <QWidget>

class TextMontserrat;

// The header panel of the disease library: the medication symbol, the
// title, the line under it and the "Total entries" counter.
class DiseaseHero : public QWidget {
    Q_OBJECT
public:
    explicit DiseaseHero(QWidget *parent = nullptr);

    void setTotal(int total);
    QString totalText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextMontserrat *m_total;
};
