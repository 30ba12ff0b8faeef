/*
 * Holds the folder colour palette and parses hexadecimal colour texts.
 */
#include "utils/colors.h"

#include <algorithm>

const QStringList &AppColors::folderColor()
{
    // The palette is a function-local static, built on the first call and then shared.
    static const QStringList palette{
        QStringLiteral("#8f8f8f"), QStringLiteral("#ac725e"), QStringLiteral("#d06b64"), QStringLiteral("#f83a22"),
        QStringLiteral("#fa573c"), QStringLiteral("#ff7537"), QStringLiteral("#ffad46"), QStringLiteral("#42d692"),
        QStringLiteral("#16a765"), QStringLiteral("#7bd148"), QStringLiteral("#b3dc6c"), QStringLiteral("#fbe983"),
        QStringLiteral("#fad165"), QStringLiteral("#92e1c0"), QStringLiteral("#9fe1e7"), QStringLiteral("#9fc6e7"),
        QStringLiteral("#4986e7"), QStringLiteral("#9a9cff"), QStringLiteral("#b99aff"), QStringLiteral("#cabdbf"),
        QStringLiteral("#cca6ac"), QStringLiteral("#f691b2"), QStringLiteral("#cd74e6"), QStringLiteral("#a47ae2"),
    };
    return palette;
}

std::optional<QColor> fromHex(const QString &text)
{
    QString digits;
    // Only the six-digit forms, with or without "#", get an opaque "ff" alpha in front. For
    // example, "#0a0b0c" becomes "ff0a0b0c", which gives 0xff0a0b0c.
    if (text.size() == 6 || text.size() == 7)
        digits = QStringLiteral("ff");
    QString rest = text;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    // Only the first "#" is removed. Any other "#" later fails the digit check.
    if (hash >= 0)
        rest.remove(hash, 1);
    digits += rest;

    if (digits.isEmpty())
        return std::nullopt;
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (!std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    // Only the low 32 bits count.
    const QString low = digits.right(8);
    bool ok = false;
    const quint32 argb = low.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(argb);
}
