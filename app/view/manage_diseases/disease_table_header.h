#pragma once

#include <QWidget>

class TextMontserrat;

// The head of the disease list: "Disease library", a chip with the number
// of shown diseases and " items", and the column labels NAME, CREATED,
// UPDATED and ACTIONS over the rows' columns. Tapping a label does nothing.
class DiseaseTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit DiseaseTableHeader(QWidget *parent = nullptr);

    void setCount(int shown);
    QString chipText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextMontserrat *m_chip;
};
