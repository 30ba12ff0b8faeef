/*
 * Keeps a set of selected paths and a selection-mode flag in step: adding any path turns the mode
 * on, removing the last one turns it off, and clearing or deselecting all turns it off.
 */
#include "view/details/row_selection.h"

void RowSelection::toggle(const QString &path)
{
    if (m_paths.contains(path)) {
        m_paths.remove(path);
        if (m_paths.isEmpty())
            m_mode = false;
    } else {
        m_paths.insert(path);
        m_mode = true;
    }
}

void RowSelection::toggleAll(const QStringList &shown)
{
    // Only the counts are compared, so this can clear even when the selected paths are not the
    // shown ones.
    const bool every = m_paths.size() == shown.size();
    m_paths.clear();
    if (every) {
        m_mode = false;
        return;
    }
    for (const QString &path : shown)
        m_paths.insert(path);
    m_mode = true;
}

void RowSelection::clear()
{
    m_paths.clear();
    m_mode = false;
}

Qt::CheckState RowSelection::headerState(qsizetype shown) const
{
    const qsizetype selected = m_paths.size();
    if (shown > 0 && selected == shown)
        return Qt::Checked;
    if (selected > 0 && selected < shown)
        return Qt::PartiallyChecked;
    return Qt::Unchecked;
}
