#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolButton;
class TextMontserrat;

// An input of the account forms: a very light filled box with a grey
// symbol at its start, the hint in grey and, for passwords, an eye button
// at its end. Its rounded outline turns into a 2 px brand-blue line while
// focused and red while the field shows a check message, which stands under
// the box in 12 px text.
class AccountTextField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Name, Email, Password };

    static constexpr int boxHeight = 52;
    static constexpr qreal radius = 12;

    AccountTextField(const QString &hint, const QString &iconName, Kind kind, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);

    // The check's message under the box; an empty text removes it.
    void setMessage(const QString &message);
    QString message() const;

    // Password fields show bullets until the eye button is pressed.
    bool isObscured() const;
    // The eye button of a password field; null for the other kinds.
    QAbstractButton *visibilityButton() const;

    QColor outlineColor() const;

signals:
    void textChanged(const QString &text);
    // Enter was pressed in the field.
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal outlineWidth() const;
    void setObscured(bool obscured);

    QWidget *m_box;
    QLineEdit *m_edit;
    QToolButton *m_eye = nullptr;
    TextMontserrat *m_message;
};
