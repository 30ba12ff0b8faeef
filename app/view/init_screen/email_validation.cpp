#include "view/init_screen/email_validation.h"

QString EmailValidation::_validateEmail(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Email is required");
    if (!pattern().match(text).hasMatch())
        return QStringLiteral("Please enter a valid email");
    return QString();
}

const QRegularExpression &EmailValidation::pattern()
{
    // The "-" is escaped: unescaped between "\w" and "." it is an invalid
    // range for this engine, and nothing would ever match. Anchored with \A
    // and \z, so a trailing newline does not slip through as it would
    // before "$".
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([\w\-.]+@([\w\-]+\.)+[\w\-]{2,4})")));
    return expression;
}
