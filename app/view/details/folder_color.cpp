/*
 * Reads a folder's stored colour text as a QColor: the first "#" becomes "0xFF", the rest is read
 * as hexadecimal after "0x" or as decimal, and the low 32 bits give alpha, red, green and blue.
 */
#include "view/details/folder_color.h"

#include <algorithm>

QColor parseFolderColor(const std::optional<QString> &text)
{
    if (!text)
        return Qt::black;
    QString number = *text;
    const qsizetype hash = number.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        number.replace(hash, 1, QStringLiteral("0xFF"));
    number = number.trimmed();
    bool ok = false;
    quint64 bits = 0;
    if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Only hexadecimal digits may follow; the reader itself would also
        // take a sign or a second prefix.
        const QString digits = number.mid(2);
        const bool plain = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        if (plain)
            bits = digits.toULongLong(&ok, 16);
    } else {
        // A negative decimal wraps, so "-1" keeps all 32 bits set and gives opaque white.
        bits = quint64(number.toLongLong(&ok, 10));
    }
    if (!ok)
        return Qt::black;
    return QColor::fromRgba(QRgb(bits & 0xFFFFFFFFu));
}
