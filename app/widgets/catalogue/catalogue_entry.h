#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct CategoryData;
struct CategoryField;
struct Disease;

// What a catalogue page lists of a disease, a category or a category field.
struct CatalogueEntry {
    std::optional<qint64> id{};
    std::optional<QString> title{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};

    static CatalogueEntry of(const Disease &disease);
    static CatalogueEntry of(const CategoryData &category);
    static CatalogueEntry of(const CategoryField &field);
};

// The texts of a row.
namespace CatalogueRowText {
// The title without outer blanks, or "Untitled disease".
QString diseaseTitle(const CatalogueEntry &entry);
// The first user-perceived character of the trimmed title, upper-cased;
// "D" without one.
QString diseaseInitial(const CatalogueEntry &entry);
// The creation date, or `now`'s without one.
QString diseaseCreated(const CatalogueEntry &entry, const QDateTime &now);
// The update date, or else the creation date shown.
QString diseaseUpdated(const CatalogueEntry &entry, const QDateTime &now);
// "MMM dd, yyyy" of a time as decoded (a UTC time keeps its UTC date);
// empty without one.
QString date(const std::optional<QDateTime> &time);
} // namespace CatalogueRowText
