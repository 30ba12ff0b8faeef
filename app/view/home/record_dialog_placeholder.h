#pragma once

#include "view/home/home_dialog_box.h"

class QAbstractButton;

// Stands in for a record dialog that is not available yet: says so and
// closes, so the page's reaction to a closing dialog already runs.
class RecordDialogPlaceholder : public HomeDialogBox {
    Q_OBJECT
public:
    explicit RecordDialogPlaceholder(const QString &title, QWidget *parent = nullptr);

    QAbstractButton *closeButton() const { return m_close; }

private:
    QAbstractButton *m_close;
};
