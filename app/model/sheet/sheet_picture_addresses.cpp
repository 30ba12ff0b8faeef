/*
 * Reads cloud download addresses and rewrites the picture cells of a sheet. cloudObjectPath parses
 * an http or https address strictly and decodes the single segment after "/o/" that follows
 * "/v0/b/". The two replacers walk every cell of every row, matching whole cells by prefix or by
 * key, and count the cells they change.
 */
#include "model/sheet/sheet_picture_addresses.h"

#include <QUrl>

namespace SheetPictureAddresses {

std::optional<QString> cloudObjectPath(QStringView address)
{
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return std::nullopt;
    // The object's path is one percent-encoded segment after "/o/".
    const QString path = url.path(QUrl::FullyEncoded);
    static const QString bucketPart = QStringLiteral("/v0/b/");
    static const QString objectPart = QStringLiteral("/o/");
    const qsizetype bucket = path.indexOf(bucketPart);
    if (bucket < 0)
        return std::nullopt;
    // The search starts after "/v0/b/", so an "/o/" before it does not count.
    const qsizetype object = path.indexOf(objectPart, bucket + bucketPart.size());
    if (object < 0)
        return std::nullopt;
    const QString encoded = path.mid(object + objectPart.size());
    // A slash left here means more than one segment after "/o/": ".../o/a%2Fb.jpg" gives
    // "a/b.jpg", while ".../o/a/b.jpg" gives nothing.
    if (encoded.isEmpty() || encoded.contains(u'/'))
        return std::nullopt;
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

int replacePrefix(SheetContent &sheet, const QString &oldPrefix, const QString &newPrefix)
{
    int changed = 0;
    for (QStringList &row : sheet.rows) {
        for (QString &cell : row) {
            if (cell.startsWith(oldPrefix)) {
                // Only the leading prefix is replaced: "a/" to "b/" turns "a/x/a/y" into
                // "b/x/a/y".
                cell.replace(0, oldPrefix.size(), newPrefix);
                ++changed;
            }
        }
    }
    return changed;
}

int replaceAddresses(SheetContent &sheet, const QHash<QString, QString> &newAddresses)
{
    int changed = 0;
    for (QStringList &row : sheet.rows) {
        for (QString &cell : row) {
            const auto found = newAddresses.constFind(cell);
            // A key mapped to itself is not counted as a change.
            if (found != newAddresses.constEnd() && *found != cell) {
                cell = *found;
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace SheetPictureAddresses
