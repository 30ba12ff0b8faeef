#include "view/sync/running_syncs.h"

#include <QList>

#include <utility>

namespace {

QList<RunningSyncs::Entry *> &entries()
{
    static QList<RunningSyncs::Entry *> listed;
    return listed;
}

} // namespace

RunningSyncs::Entry::Entry(std::function<void()> stop)
    : m_stop(std::move(stop))
{
    entries().append(this);
}

RunningSyncs::Entry::~Entry()
{
    entries().removeOne(this);
}

void RunningSyncs::stopAll()
{
    // A stop may end other syncs at once: ask only those still listed.
    const QList<Entry *> listed = entries();
    for (Entry *entry : listed) {
        if (entries().contains(entry) && entry->m_stop)
            entry->m_stop();
    }
}

int RunningSyncs::count()
{
    return int(entries().size());
}
