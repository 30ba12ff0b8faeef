#pragma once

#include <functional>

// The syncs running now, each with the way to stop it, so that the end of a
// session stops them before it clears the doctor's data. A sync is listed
// for as long as its Entry lives.
class RunningSyncs {
public:
    class Entry {
    public:
        explicit Entry(std::function<void()> stop);
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

    private:
        friend class RunningSyncs;
        std::function<void()> m_stop;
    };

    RunningSyncs() = delete;

    // Asks every listed sync to stop; each ends on its own afterwards.
    static void stopAll();
    static int count();
};
