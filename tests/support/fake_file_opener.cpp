/*
 * Records every requested path and returns m_canOpen, true unless set otherwise.
 */
#include "support/fake_file_opener.h"

bool FakeFileOpener::open(const QString &path)
{
    m_openedPaths.append(path);
    return m_canOpen;
}
