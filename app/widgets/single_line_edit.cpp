#include "widgets/single_line_edit.h"

SingleLineEdit::SingleLineEdit(QWidget *parent)
    : SingleLineEdit(QString(), parent)
{
}

SingleLineEdit::SingleLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(withoutLineBreaks(text), parent)
{
    connect(this, &QLineEdit::textChanged, this, &SingleLineEdit::dropLineBreaks);
}

QString SingleLineEdit::withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

void SingleLineEdit::dropLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return;
    // The cursor stays after the same character it followed.
    const int before = int(withoutLineBreaks(text.left(cursorPosition())).size());
    setText(withoutLineBreaks(text));
    setCursorPosition(before);
}
