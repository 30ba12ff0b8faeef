#pragma once

#include <QString>

#include <stdexcept>

// A JSON value that does not fit its model. `path` locates the value inside
// the decoded document ("data[3].createdAt"; empty for the document itself),
// `reason` says what is wrong with it. The text is "<path>: <reason>".
class JsonPathError : public std::runtime_error {
public:
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

protected:
    JsonPathError(const QString &path, const QString &reason);

    // The path of a value found at `inner` inside the value at `outer`.
    static QString joinedPath(const QString &outer, const QString &inner);

private:
    QString m_path;
    QString m_reason;
};
