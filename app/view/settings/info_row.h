#pragma once

#include <QWidget>

class ElidedLabel;
class QLabel;

// One line of a settings card (`_InfoRow`): the label in a fixed 110 px
// column and the value beside it, on up to two lines.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 110;

    InfoRow(const QString &label, const QString &value, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString &value);

private:
    QLabel *m_label;
    ElidedLabel *m_value;
};
