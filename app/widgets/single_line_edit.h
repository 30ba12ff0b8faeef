#pragma once

#include <QLineEdit>

// A one-line text field that never holds a line break: carriage returns and
// line feeds, typed, pasted or set, are dropped before the field takes the
// text, so neither the field nor any of its signals ever carries one. Stored
// texts such as cells and names break their files when they do.
class SingleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SingleLineEdit(QWidget *parent = nullptr);
    explicit SingleLineEdit(const QString &text, QWidget *parent = nullptr);

    // `text` without its carriage returns and line feeds.
    static QString withoutLineBreaks(QString text);
};
