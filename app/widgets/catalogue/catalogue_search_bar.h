#pragma once

#include <QWidget>

class QLineEdit;

// The rounded search bar of the catalogue pages: a search icon and the
// given single-line field; the focus in the field rings the bar.
class CatalogueSearchBar : public QWidget {
    Q_OBJECT
public:
    CatalogueSearchBar(QLineEdit *field, const QString &hint, int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
