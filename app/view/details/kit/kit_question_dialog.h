#pragma once

#include "view/details/kit/dialog_button.h"
#include "view/details/kit/kit_style.h"

#include <QIcon>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A question of the kit's dialogs: a white card with a round icon tile, a
// title (none when empty), the question, and a row of buttons of equal
// width, each closing the dialog with its own result. The question is a
// lead, an item name and a tail; an emphasised name stands between double
// quotes in a bolder, darker run. A tap beside the card counts as a tap on
// the scrim.
class KitQuestionDialog : public QWidget {
    Q_OBJECT
public:
    struct Question {
        QString lead;
        QString itemName;
        QString tail;
        bool emphasiseName = false;
    };
    struct Tile {
        QIcon icon;
        QColor fill;
        QColor iconColor;
    };

    // The question as the user reads it.
    QString question() const;
    QString title() const;
    // Where the card lies in the dialog (the rest is room for its shadow).
    QRect cardRect() const;

    // The question as plain text.
    static QString plainText(const Question &question);

protected:
    KitQuestionDialog(const KitStyle &style, const QString &title, const Question &question, const Tile &tile,
                      QWidget *parent = nullptr);

    // Adds the next button of the row; it closes the dialog with `result`.
    DialogButton *addButton(const QString &label, DialogButton::Role role, const QVariant &result);
    // Puts `note` under the question; the dialog takes it.
    void addNote(QWidget *note);
    // The width the card gives its content.
    int contentWidth() const { return m_style.width - 2 * m_style.padding; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int shadowMargin() const;

    KitStyle m_kit;
    KitStyle::DeleteDialog m_style;
    QString m_question;
    QLabel *m_title;
    QVBoxLayout *m_column;
    QWidget *m_questionText;
    QHBoxLayout *m_buttons;
    bool m_pressedBeside = false;
};
