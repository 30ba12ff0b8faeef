#pragma once

#include <QWidget>

// The two hints under the editor's top bar.
class ExcelHintStrip : public QWidget {
    Q_OBJECT
public:
    explicit ExcelHintStrip(QWidget *parent = nullptr);
};
