/*
 * Builds the workbook file name from a title and trims it to fit within the byte limit.
 */
#include "services/export/export_file_name.h"

#include <QTextBoundaryFinder>

namespace {

constexpr qsizetype maxNameBytes = 255;
const QString extension = QStringLiteral(".xlsx");

} // namespace

QString exportFileName(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name.append(c == QLatin1Char('/') || c.category() == QChar::Other_Control ? QLatin1Char('_') : c);
    // A title of only spaces also counts as blank.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Category");
    // The limit is 255 − 5 = 250 bytes for the name without ".xlsx".
    const qsizetype limit = maxNameBytes - extension.size();
    if (name.toUtf8().size() > limit) {
        // The longest run of whole characters that fits.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        qsizetype fits = 0;
        qsizetype bytes = 0;
        // The loop adds up the UTF-8 bytes of each whole grapheme. It stops before the one that
        // would pass the limit, so no multi-byte character is split. A return of -1 at the end of
        // the text ends the loop.
        for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
            bytes += QStringView(name).sliced(fits, end - fits).toUtf8().size();
            if (bytes > limit)
                break;
            fits = end;
        }
        name.truncate(fits);
    }
    return name + extension;
}
