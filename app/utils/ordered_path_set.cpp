/*
 * Keeps the selected paths in a list for their order and in a hash from each path to its list
 * position for fast lookups; insert and remove keep both in step.
 */
#include "utils/ordered_path_set.h"

bool OrderedPathSet::contains(const QString &path) const
{
    return m_index.contains(path);
}

qsizetype OrderedPathSet::size() const
{
    return m_order.size();
}

bool OrderedPathSet::isEmpty() const
{
    return m_order.isEmpty();
}

QStringList OrderedPathSet::paths() const
{
    return m_order;
}

void OrderedPathSet::insert(const QString &path)
{
    if (contains(path))
        return;
    m_index.insert(path, m_order.size());
    m_order.append(path);
}

void OrderedPathSet::remove(const QString &path)
{
    const auto found = m_index.constFind(path);
    if (found == m_index.constEnd())
        return;
    const qsizetype at = *found;
    m_index.erase(found);
    m_order.removeAt(at);
    // Removing a path shifts the later paths down one place, so their indexes are rewritten; e.g.
    // removing position 1 of [a, b, c] sets c to 1.
    for (qsizetype i = at; i < m_order.size(); ++i)
        m_index[m_order.at(i)] = i;
}

void OrderedPathSet::toggle(const QString &path)
{
    if (contains(path))
        remove(path);
    else
        insert(path);
}

void OrderedPathSet::clear()
{
    m_order.clear();
    m_index.clear();
}
