#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The selected rows of a list page, by path, in the order they were chosen
// (bulk actions work through them in that order).
class OrderedPathSet {
public:
    bool contains(const QString &path) const;
    qsizetype size() const;
    bool isEmpty() const;
    // The paths in the order they were added.
    QStringList paths() const;

    void insert(const QString &path);
    void remove(const QString &path);
    // Adds `path` when absent, removes it when present.
    void toggle(const QString &path);
    void clear();

private:
    QStringList m_order;
    QHash<QString, qsizetype> m_index;
};
