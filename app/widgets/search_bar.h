#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The search field of the home, local and folder files pages: 56 px high,
// white and rounded, a search icon before the text and, only while there is
// text, a clear button. The focus in the text rings the whole field.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);

    QString text() const;
    void setHint(const QString &hint);
    QString hint() const;
    QLineEdit *editor() const { return m_editor; }
    QToolButton *clearButton() const { return m_clear; }

signals:
    // Every change of the text, the clear button's included.
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_editor;
    QToolButton *m_clear;
};
