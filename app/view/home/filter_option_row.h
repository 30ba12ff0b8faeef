#pragma once

#include "view/home/record_kind_style.h"

#include <QAbstractButton>

// One option of the filter dialog: the kind's icon and label and, at the
// end, a filled check circle when it is the current filter (then also
// tinted with a 2 px border in its colour) or an empty circle. Tab reaches
// it and rings it.
class FilterOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    FilterOptionRow(const RecordKindStyle &style, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    QString label() const { return m_style.filterLabel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RecordKindStyle m_style;
    bool m_selected;
};
