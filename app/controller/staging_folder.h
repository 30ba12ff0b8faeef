#pragma once

#include <filesystem>

// A new folder's copy while it is not complete: a hidden folder beside the
// place it goes to, which takes that place's name only while nothing holds
// it, so a folder another program makes there meanwhile is never merged
// into nor removed. Unless it took the name, it goes with everything in it
// when this object does. Blocking; run it on a worker.
class StagingFolder {
public:
    explicit StagingFolder(std::filesystem::path destination);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Why the folder could not be made (an errno value); 0 when it was.
    int error() const { return m_error; }
    const std::filesystem::path &path() const { return m_path; }

    // Gives the folder the destination's name while that is free: 0, or
    // why not (an errno value, EEXIST when something took the name).
    int publish();

private:
    std::filesystem::path m_destination;
    std::filesystem::path m_path;
    int m_error = 0;
    bool m_published = false;
};
