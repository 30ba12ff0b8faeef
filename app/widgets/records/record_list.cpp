/*
 * Holds one record response sorted by name, lower-cased search keys kept parallel to the sorted
 * records, and the shown index list. search() narrows that list, and filtered() narrows it further
 * by kind. setResponse rebuilds the keys and shows everything, so the keys' positions always match
 * records().
 */
#include "widgets/records/record_list.h"

#include <algorithm>
#include <numeric>

namespace {

// records() returns this when nothing is held, so callers always get a reference to a list that
// outlives them.
const QList<ListPatientsResponseDatum> noRecords;

const QString &nameOf(const ListPatientsResponseDatum &record)
{
    // A record without a name sorts as the empty string, ahead of every named record.
    static const QString none;
    return record.name_of_patient ? *record.name_of_patient : none;
}

QString lowered(const std::optional<QString> &text)
{
    return text ? text->toLower() : QString();
}

} // namespace

const QList<ListPatientsResponseDatum> &RecordList::records() const
{
    return m_response ? m_response->data : noRecords;
}

void RecordList::clear()
{
    m_response.reset();
    m_keys.clear();
    m_shown.clear();
}

void RecordList::setResponse(ListPatientsResponse response)
{
    QList<ListPatientsResponseDatum> &data = response.data;
    // The order is found on indexes, so each record moves once.
    QList<int> order(data.size());
    std::iota(order.begin(), order.end(), 0);
    const QList<ListPatientsResponseDatum> &records = data;
    // A stable sort keeps records with equal names in the server's order.
    std::stable_sort(order.begin(), order.end(), [&records](int a, int b) {
        return nameOf(records.at(a)) < nameOf(records.at(b));
    });
    QList<ListPatientsResponseDatum> sorted;
    sorted.reserve(data.size());
    // Each record is moved out of the response exactly once, in sorted order; the emptied entries
    // go away when data is replaced.
    for (const int index : std::as_const(order))
        sorted.append(std::move(data[index]));
    data = std::move(sorted);
    m_keys.clear();
    m_keys.reserve(data.size());
    for (const ListPatientsResponseDatum &record : std::as_const(data)) {
        // A record without a disease gets an empty disease key.
        const std::optional<QString> disease = record.disease ? record.disease->title : std::nullopt;
        m_keys.append({lowered(record.name_of_patient), lowered(record.phone_of_patient), lowered(disease),
                       record.age ? QString::number(*record.age) : QString(), lowered(record.sex)});
    }
    m_response = std::move(response);
    showAll();
}

void RecordList::search(const QString &text)
{
    // Empty text restores every record before the response check; without a response, showAll
    // leaves the shown list empty.
    if (text.isEmpty()) {
        showAll();
        return;
    }
    // Without a response, other text leaves the shown list as it was.
    if (!m_response)
        return;
    const QString needle = text.toLower();
    const bool ageAndSex = m_fields == SearchFields::withAgeAndSex;
    m_shown.clear();
    for (int i = 0; i < m_keys.size(); ++i) {
        const Keys &keys = m_keys.at(i);
        if (keys.name.contains(needle) || keys.phone.contains(needle) || keys.disease.contains(needle) ||
            (ageAndSex && (keys.age.contains(needle) || keys.sex.contains(needle))))
            m_shown.append(i);
    }
}

QList<int> RecordList::filtered(const std::optional<UseCaseType> &typeFilter) const
{
    if (!m_response)
        return {};
    if (!typeFilter)
        return m_shown;
    const QString name = useCaseName(*typeFilter);
    QList<int> kept;
    for (const int index : m_shown) {
        // The kind matches only on the exact useCase text, case included; a record without one
        // never passes a filter.
        const std::optional<QString> &useCase = m_response->data.at(index).useCase;
        if (useCase && *useCase == name)
            kept.append(index);
    }
    return kept;
}

void RecordList::showAll()
{
    // Resizing and then filling with iota gives the indexes 0 to n-1.
    m_shown.resize(m_response ? m_response->data.size() : 0);
    std::iota(m_shown.begin(), m_shown.end(), 0);
}
