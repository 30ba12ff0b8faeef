#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class EmphasisAnimation;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;

// The bordered text input of the forms. It shows a hint while empty, hands
// every change to the caller, and marks the keyboard focus by a 2 px dark
// border and a growth to 102 %. It validates nothing. The whole box takes the
// mouse: a press beside the text acts as one on the text at the nearest
// point.
class CustomTextfield : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { Text, Number, Phone, Email };

    struct Options {
        QString hint{};
        // 1 or less: one line; more: grows with its content up to this many.
        int lineLimit = 1;
        std::function<void(const QString &)> onChanged{};
        std::optional<KeyboardType> keyboardType{};
        // The box's height while single-line.
        qreal height = 56;
        // Hides the characters; always one line.
        bool obscured = false;
        QColor hintColor = QColor(0x9E, 0x9E, 0x9E);
        QColor borderColor = QColor(0xE0, 0xE0, 0xE0);
        // Shown at the right end inside the box; the field takes it.
        QWidget *trailing = nullptr;
        QColor textColor = QColor(0x04, 0x12, 0x27);
    };

    explicit CustomTextfield(const Options &options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    bool isFocused() const;
    bool isMultiline() const;
    qreal scale() const;
    qreal currentBorderWidth() const;
    QColor currentBorderColor() const;
    // The input's space above and below its text.
    int innerVerticalPadding() const;
    QWidget *editor() const;

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLineEdit();
    QWidget *buildTextEdit();
    void onFocusChange(bool focused);
    void onEdited(const QString &text);
    void fitHeight();
    void updateMargins();
    int boxHeight() const;

    Options m_options;
    EmphasisAnimation *m_emphasis;
    QHBoxLayout *m_row;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    bool m_focused = false;
};
