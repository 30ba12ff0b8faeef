#include "widgets/single_line_edit.h"

#include <QValidator>

namespace {

// The field runs every change through its validator before it keeps the
// text or tells anyone, so breaks dropped here never reach a signal.
class LineBreakFilter : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &cursor) const override
    {
        if (input.contains(QLatin1Char('\r')) || input.contains(QLatin1Char('\n'))) {
            // The cursor stays after the same character it followed.
            cursor = int(SingleLineEdit::withoutLineBreaks(input.left(cursor)).size());
            input = SingleLineEdit::withoutLineBreaks(input);
        }
        return Acceptable;
    }
};

} // namespace

SingleLineEdit::SingleLineEdit(QWidget *parent)
    : SingleLineEdit(QString(), parent)
{
}

SingleLineEdit::SingleLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(withoutLineBreaks(text), parent)
{
    setValidator(new LineBreakFilter(this));
}

QString SingleLineEdit::withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}
