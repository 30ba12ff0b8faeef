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
    // The rows stand `left` px in from the band's left edge and `right` px
    // in from its right one, their scroll bar's room included; the labels
    // stand over the rows' columns.
    void setRowInsets(int left, int right);
    // Where the labels stand, NAME to ACTIONS.
    QList<QRect> labelRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextMontserrat *m_chip;
    int m_rowsLeft = 0;
    int m_rowsRight = 0;
};
