#pragma once

#include <QWidget>

class QLineEdit;

// The rounded search bar of the catalogue pages: a search icon and the
// given single-line field.
class CatalogueSearchBar : public QWidget {
    Q_OBJECT
public:
    CatalogueSearchBar(QLineEdit *field, const QString &hint, int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
