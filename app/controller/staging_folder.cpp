/*
 * Creates a hidden folder beside the destination and renames it onto the destination only while
 * that name is free. If it was never published, it is removed with its contents when the object is
 * destroyed.
 */
#include "controller/staging_folder.h"

#include "controller/local_file_copy.h"
#include "utils/rename_without_replacing.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;

StagingFolder::StagingFolder(fs::path destination)
    : m_destination(std::move(destination))
{
    // Only a name clash (EEXIST) draws a fresh hidden name, at most 16 times; success or any other
    // error ends the loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_path = LocalFileCopy::hiddenPath(m_destination.parent_path());
        m_error = ::mkdir(m_path.c_str(), 0777) == 0 ? 0 : errno;
        if (m_error != EEXIST)
            return;
    }
}

StagingFolder::~StagingFolder()
{
    if (m_error == 0 && !m_published) {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
}

int StagingFolder::publish()
{
    if (!renameWithoutReplacing(m_path.c_str(), m_destination.c_str()))
        return errno;
    m_published = true;
    return 0;
}
