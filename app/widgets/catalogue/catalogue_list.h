#pragma once

#include "widgets/catalogue/catalogue_entry.h"

#include <QList>
#include <QString>

// The entries of a catalogue page: the last answer in the server's order,
// and the shown ones. A new answer shows every entry, newest first (an
// entry without a creation time last, equal times in the server's order);
// a search filters the last answer by title, ignoring case.
class CatalogueList {
public:
    enum class Search {
        // The query without outer blanks; the matches newest first.
        trimmedNewestFirst,
        // The query as typed; the matches in the server's order.
        asTypedServerOrder,
    };

    explicit CatalogueList(Search search)
        : m_search(search)
    {
    }

    // No answer held: nothing shown.
    void clear();
    void setAnswer(QList<CatalogueEntry> entries);
    bool hasAnswer() const { return m_hasAnswer; }
    // Of the last answer, in the server's order.
    const QList<CatalogueEntry> &entries() const { return m_entries; }
    // Indexes into entries(), in the shown order.
    const QList<int> &shown() const { return m_shown; }
    const CatalogueEntry &shownEntry(int row) const { return m_entries.at(m_shown.at(row)); }

    // Without an answer nothing changes.
    void search(const QString &text);

private:
    void sortNewestFirst(QList<int> &indexes) const;

    Search m_search;
    bool m_hasAnswer = false;
    QList<CatalogueEntry> m_entries;
    QList<int> m_shown;
};
