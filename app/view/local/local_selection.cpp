/*
 * Keeps the selected paths in insertion order together with a mode flag. changed() follows every
 * call that can alter them, except addForAction on a path already selected.
 */
#include "view/local/local_selection.h"

void LocalSelection::toggle(const QString &path)
{
    if (m_paths.contains(path)) {
        m_paths.remove(path);
        // Removing the last path turns selection mode off, and adding any path turns it on.
        if (m_paths.isEmpty())
            m_mode = false;
    } else {
        m_paths.insert(path);
        m_mode = true;
    }
    emit changed();
}

void LocalSelection::selectAll(const QStringList &shown)
{
    for (const QString &path : shown)
        m_paths.insert(path);
    m_mode = true;
    emit changed();
}

void LocalSelection::clear()
{
    m_paths.clear();
    m_mode = false;
    emit changed();
}

bool LocalSelection::isAllShownTicked(qsizetype shown) const
{
    return shown != 0 && m_paths.size() == shown;
}

void LocalSelection::toggleAll(const QStringList &shown)
{
    // Compares sizes only, the same test isAllShownTicked uses, so the header box and its tap
    // agree.
    if (m_paths.size() == shown.size())
        clear();
    else
        selectAll(shown);
}

bool LocalSelection::addForAction(const QString &path)
{
    if (m_paths.contains(path))
        return false;
    m_paths.insert(path);
    emit changed();
    return true;
}

void LocalSelection::takeBack(const QString &path)
{
    m_paths.remove(path);
    emit changed();
}
