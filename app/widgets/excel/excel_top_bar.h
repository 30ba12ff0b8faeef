#pragma once

#include <QWidget>

class QAbstractButton;
class TextMontserrat;
class TopBarButton;

// The editor's top bar: the back arrow, the title over the sheet's size,
// and "Add Row", "Add Column", "Duplicate" and "Save".
class ExcelTopBar : public QWidget {
    Q_OBJECT
public:
    explicit ExcelTopBar(const QString &title, QWidget *parent = nullptr);

    // "N columns • M rows".
    static QString sizeText(int columns, int rows);
    void setSize(int columns, int rows);
    QString sizeShown() const;

    QAbstractButton *backButton() const { return m_back; }
    TopBarButton *addRowButton() const { return m_addRow; }
    TopBarButton *addColumnButton() const { return m_addColumn; }
    TopBarButton *duplicateButton() const { return m_duplicate; }
    TopBarButton *saveButton() const { return m_save; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_back;
    TextMontserrat *m_size;
    TopBarButton *m_addRow;
    TopBarButton *m_addColumn;
    TopBarButton *m_duplicate;
    TopBarButton *m_save;
};
