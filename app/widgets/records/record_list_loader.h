#pragma once

#include "utils/load_guard.h"
#include "widgets/records/record_list.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// The records a record page lists and their reload from the REST server.
// Reloads may overlap: the newest one wins and an older answer arriving
// later is dropped, so the list never holds a record twice. A failed
// reload leaves the sentence the page shows in place of its records.
class RecordListLoader : public QObject {
    Q_OBJECT
public:
    RecordListLoader(RecordList::SearchFields fields, QObject *parent);

    RecordList &list() { return m_list; }
    const RecordList &list() const { return m_list; }
    // True while a reload waits for its answer.
    bool isReloading() const { return m_reloading; }
    // What the page says when the last reload failed; empty otherwise.
    const QString &failure() const { return m_failure; }

    // Empties the list and asks the server for it again; never fails (a
    // failure is kept and logged).
    QCoro::Task<> reload();

signals:
    // A reload started or ended: what the page shows has changed.
    void changed();
    // The newest reload's answer has arrived; the list takes it next.
    void answered();
    // The newest reload has ended (loaded or failed), after changed().
    void ended();

private:
    RecordList m_list;
    LoadGuard m_loads;
    bool m_reloading = false;
    QString m_failure;
};
