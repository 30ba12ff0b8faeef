#pragma once

#include "view/home/record_kind_style.h"

#include <QAbstractButton>

// One tile of the "Create New" dialog: the kind's icon in white on a 56 px
// rounded square of its colour and the label under it, on a tint of the
// colour with a 1.5 px border of it at 30 %. Tab reaches it and rings it.
class CreateOptionTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit CreateOptionTile(const RecordKindStyle &style, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RecordKindStyle m_style;
};
