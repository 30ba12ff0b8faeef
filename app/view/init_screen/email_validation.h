#pragma once

#include <QRegularExpression>
#include <QString>

// The e-mail check of the three account forms (sign-in, sign-up, password
// reset).
class EmailValidation {
public:
    // The field's message, or an empty text when the address passes. The
    // text is checked as typed, so surrounding blanks fail.
    static QString _validateEmail(const QString &text);

    // The whole text must match: letters, digits, "_", "-" and "." before
    // the "@"; one or more labels of letters, digits, "_" and "-", each
    // followed by "."; a last label of 2 to 4 of those. ASCII only,
    // case-sensitive.
    static const QRegularExpression &pattern();
};
