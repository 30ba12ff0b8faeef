#pragma once

#include "view/details/kit/kit_style.h"

#include <QLabel>

// A column title of the kit's tables: the text upper-cased, semi-bold
// slate with a little letter spacing, cut with an ellipsis in a column too
// narrow for it.
class TableHeaderText : public QLabel {
    Q_OBJECT
public:
    TableHeaderText(const KitStyle &style, const QString &text, QWidget *parent = nullptr);

    // The title as its width shows it.
    QString shownText() const;
    // The width that shows the whole title.
    int wholeWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
