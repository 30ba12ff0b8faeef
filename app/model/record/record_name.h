#pragma once

#include <QString>

// The name of a record as the record dialogs store it: the typed text
// without outer blanks. The same text names the record on the server, in
// its folder path and in the folder's data, so all of them agree. A name
// that could not be one folder name (empty, ".", "..", with "/", "\" or a
// control character) is refused before anything is written.
class RecordName {
public:
    explicit RecordName(const QString &typed);

    const QString &text() const { return m_text; }
    // Nothing but blanks was typed.
    bool isBlank() const { return m_text.isEmpty(); }
    // Why the name cannot be used; empty when it can. A blank name gives
    // the caller's own message, so it is not described here.
    const QString &problem() const { return m_problem; }
    bool isValid() const { return !isBlank() && m_problem.isEmpty(); }

    // The record's folder: "<doctorId>/<name>".
    QString folderPath(qint64 doctorId) const;

private:
    QString m_text;
    QString m_problem;
};
