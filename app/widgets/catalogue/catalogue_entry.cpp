/*
 * Builds CatalogueEntry values from the three response types and derives the row texts from them.
 * Disease times are taken as they are, while category and field times become nullopt when invalid,
 * so later fallbacks treat them as missing. The row-text helpers work on the trimmed title and
 * fall back to fixed text or to a supplied current time.
 */
#include "widgets/catalogue/catalogue_entry.h"

#include "model/response/category_data.h"
#include "model/response/category_field.h"
#include "model/response/disease.h"
#include "utils/row_dates.h"

#include <QTextBoundaryFinder>

namespace {

std::optional<QDateTime> validTime(const QDateTime &time)
{
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

QString trimmedTitle(const CatalogueEntry &entry)
{
    return entry.title.value_or(QString()).trimmed();
}

} // namespace

CatalogueEntry CatalogueEntry::of(const Disease &disease)
{
    return {disease.id, disease.title, disease.createdAt, disease.updatedAt};
}

CatalogueEntry CatalogueEntry::of(const CategoryData &category)
{
    return {category.id, category.title, validTime(category.createdAt), validTime(category.updatedAt)};
}

CatalogueEntry CatalogueEntry::of(const CategoryField &field)
{
    return {field.id, field.title, validTime(field.createdAt), validTime(field.updatedAt)};
}

namespace CatalogueRowText {

QString diseaseTitle(const CatalogueEntry &entry)
{
    const QString title = trimmedTitle(entry);
    return title.isEmpty() ? QStringLiteral("Untitled disease") : title;
}

QString diseaseInitial(const CatalogueEntry &entry)
{
    const QString title = trimmedTitle(entry);
    if (title.isEmpty())
        return QStringLiteral("D");
    // Grapheme boundaries keep a combined character, such as a letter with an accent mark, whole.
    // A result of 0 or less uses the whole title.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = graphemes.toNextBoundary();
    return title.left(end > 0 ? end : title.size()).toUpper();
}

QString diseaseCreated(const CatalogueEntry &entry, const QDateTime &now)
{
    return formatRowDate(entry.createdAt.value_or(now));
}

QString diseaseUpdated(const CatalogueEntry &entry, const QDateTime &now)
{
    // An entry with neither time shows the date of `now`.
    return formatRowDate(entry.updatedAt.value_or(entry.createdAt.value_or(now)));
}

QString date(const std::optional<QDateTime> &time)
{
    return time ? formatRowDate(*time) : QString();
}

} // namespace CatalogueRowText
