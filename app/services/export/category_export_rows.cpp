#include "services/export/category_export_rows.h"

#include <cstdint>
#include <optional>

namespace CategoryExport {

namespace {

using Json = nlohmann::ordered_json;

// A text id as it is, a number in its decimal digits; none for other ids.
std::optional<QString> idText(const Json &id)
{
    if (id.is_string())
        return QString::fromStdString(id.get_ref<const std::string &>());
    if (id.is_number_unsigned())
        return QString::number(id.get<std::uint64_t>());
    if (id.is_number_integer())
        return QString::number(id.get<std::int64_t>());
    if (id.is_number())
        return QString::fromStdString(id.dump());
    return std::nullopt;
}

bool hasUsableId(const Json &id)
{
    return id.is_string() || id.is_number();
}

// A number as a number and a text as a text (so "0123" stays text); any
// other value in its JSON form; null or absent as none.
CellValue valueOf(const Json &entry)
{
    const auto it = entry.find("text");
    if (it == entry.end() || it->is_null())
        return std::monostate();
    if (it->is_number())
        return it->get<double>();
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string &>());
    return QString::fromStdString(it->dump());
}

CellValue textOf(const std::optional<QString> &text)
{
    return text ? CellValue(*text) : CellValue(std::monostate());
}

// Runs `visit(id, entry)` for each entry of the record's category values
// that is an object with a usable id (a text or a number).
template <typename Visit>
void forEachEntry(const ListPatientsResponseDatum &patient, Visit &&visit)
{
    if (!patient.category_data || !patient.category_data->is_array())
        return;
    for (const Json &entry : *patient.category_data) {
        if (!entry.is_object())
            continue;
        const auto id = entry.find("id");
        if (id != entry.end() && hasUsableId(*id))
            visit(*id, entry);
    }
}

} // namespace

const QStringList &fixedHeadings()
{
    static const QStringList headings{QStringLiteral("Patient Name"), QStringLiteral("Mobile Number"),
                                      QStringLiteral("Gender"),       QStringLiteral("Disease"),
                                      QStringLiteral("Date Of Registration"), QStringLiteral("Age")};
    return headings;
}

std::array<CellValue, fixedColumns> fixedCells(const ListPatientsResponseDatum &patient)
{
    return {textOf(patient.name_of_patient),
            textOf(patient.phone_of_patient),
            textOf(patient.sex),
            textOf(patient.disease ? patient.disease->title : std::nullopt),
            textOf(patient.date_of_registration),
            patient.age ? CellValue(double(*patient.age)) : CellValue(std::monostate())};
}

PatientRow patientRow(const ListPatientsResponseDatum &patient)
{
    PatientRow row;
    row.fixed = fixedCells(patient);
    forEachEntry(patient, [&row](const Json &id, const Json &entry) {
        row.categoryValues.append(CategoryValue{*idText(id), valueOf(entry)});
    });
    return row;
}

QStringList categoryIds(const ListPatientsResponseDatum &patient)
{
    QStringList ids;
    forEachEntry(patient, [&ids](const Json &id, const Json &) { ids.append(*idText(id)); });
    return ids;
}

QList<CellValue> categoryValues(const ListPatientsResponseDatum &patient)
{
    QList<CellValue> values;
    forEachEntry(patient, [&values](const Json &, const Json &entry) { values.append(valueOf(entry)); });
    return values;
}

} // namespace CategoryExport
