#pragma once

#include "platform/file_opener.h"

#include <QStringList>

// Records every path it is asked to open and answers as scripted.
class FakeFileOpener : public FileOpener {
public:
    bool open(const QString &path) override;

    void setCanOpen(bool canOpen) { m_canOpen = canOpen; }
    const QStringList &openedPaths() const { return m_openedPaths; }

private:
    bool m_canOpen = true;
    QStringList m_openedPaths;
};
