#pragma once

#include <QtGlobal>

// Tells the newest of overlapping loads: each load takes a ticket when it
// starts, and only the holder of the newest ticket may apply its answer.
class LoadGuard {
public:
    using Ticket = quint64;

    Ticket begin() { return ++m_newest; }
    bool isNewest(Ticket ticket) const { return ticket == m_newest; }

private:
    Ticket m_newest = 0;
};
