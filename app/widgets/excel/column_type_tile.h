#pragma once

#include "model/sheet/column_config.h"

#include <QAbstractButton>

// One choice tile of the column dialogs: a large icon over its label. The
// chosen tile is dark with a white icon and label; the other light grey with
// a grey border.
class ColumnTypeTile : public QAbstractButton {
    Q_OBJECT
public:
    ColumnTypeTile(const QString &label, const char *iconName, ColumnType type, QWidget *parent = nullptr);

    ColumnType type() const { return m_type; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    ColumnType m_type;
};
