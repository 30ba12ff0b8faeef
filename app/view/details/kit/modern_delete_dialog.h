#pragma once

#include "view/details/kit/kit_style.h"

#include <QIcon>
#include <QWidget>

class DialogButton;
class QLabel;

// The kit's delete question: a white card with a red icon tile, a title, the
// question naming the item, and Cancel (result false) and Delete (result
// true). A tap beside the card counts as a tap on the scrim.
class ModernDeleteDialog : public QWidget {
    Q_OBJECT
public:
    ModernDeleteDialog(const KitStyle &style, const QString &title, const QString &itemName, const QIcon &icon,
                       QWidget *parent = nullptr);

    // The question as the user reads it.
    QString question() const;
    QString title() const;
    DialogButton *cancelButton() const { return m_cancel; }
    DialogButton *deleteButton() const { return m_delete; }
    // Where the card lies in the dialog (the rest is room for its shadow).
    QRect cardRect() const;

    // The question of a style for an item, as plain text.
    static QString questionFor(const KitStyle::DeleteDialog &style, const QString &itemName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void finish(bool confirmed);
    int shadowMargin() const;

    KitStyle::DeleteDialog m_style;
    QString m_question;
    QLabel *m_title;
    DialogButton *m_cancel;
    DialogButton *m_delete;
    bool m_pressedBeside = false;
};
