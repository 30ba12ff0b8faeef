/*
 * Keeps the last answer untouched and rebuilds m_shown, a list of indexes into it, on every answer
 * or search, so filtering never loses entries.
 */
#include "widgets/catalogue/catalogue_list.h"

#include <algorithm>
#include <numeric>

void CatalogueList::clear()
{
    m_hasAnswer = false;
    m_entries.clear();
    m_shown.clear();
}

void CatalogueList::setAnswer(QList<CatalogueEntry> entries)
{
    m_hasAnswer = true;
    m_entries = std::move(entries);
    m_shown.resize(m_entries.size());
    // Indexes start as 0..n-1 in the server's order, and the stable sort keeps that order among
    // equal times.
    std::iota(m_shown.begin(), m_shown.end(), 0);
    sortNewestFirst(m_shown);
}

void CatalogueList::search(const QString &text)
{
    if (!m_hasAnswer)
        return;
    const QString query = (m_search == Search::trimmedNewestFirst ? text.trimmed() : text).toLower();
    m_shown.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).title.value_or(QString()).toLower().contains(query))
            m_shown.append(i);
    }
    if (m_search == Search::trimmedNewestFirst)
        sortNewestFirst(m_shown);
}

void CatalogueList::sortNewestFirst(QList<int> &indexes) const
{
    // A missing time counts as the earliest possible one.
    std::stable_sort(indexes.begin(), indexes.end(), [this](int a, int b) {
        const std::optional<QDateTime> &first = m_entries.at(a).createdAt;
        const std::optional<QDateTime> &second = m_entries.at(b).createdAt;
        // If b has no time, a goes first exactly when it has one; if only a lacks one, it never
        // goes first. For example, times 5, none, 9 sort to 9, 5, none.
        if (!second)
            return first.has_value();
        return first && *first > *second;
    });
}
