#pragma once

#include "widgets/ink_button.h"

class QLabel;

// A rounded button of the local pages: a symbol, and a title after it when
// one is given, in one colour on a fill.
class LocalActionButton : public InkButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor content;
        int height = 40;
        qreal radius = 12;
    };

    LocalActionButton(const QString &icon, const QString &title, const Look &look, QWidget *parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
