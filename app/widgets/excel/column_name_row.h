#pragma once

#include <QWidget>

class QAbstractButton;
class SingleLineEdit;

// One column-name field of the spreadsheet dialog, hint "Column N", with
// its delete tile at the right while there are two fields or more.
class ColumnNameRow : public QWidget {
    Q_OBJECT
public:
    ColumnNameRow(const QString &text, QWidget *parent = nullptr);

    // Position from 0: the hint names it from 1.
    void setPosition(int position);
    void setDeletable(bool deletable);

    SingleLineEdit *field() const { return m_field; }
    QAbstractButton *deleteTile() const { return m_delete; }

signals:
    void deleteRequested(ColumnNameRow *row);

private:
    SingleLineEdit *m_field;
    QAbstractButton *m_delete;
};
