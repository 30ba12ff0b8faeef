#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// The typed key-value store of the application's settings: integers,
// booleans and texts, each read back with the type it was written with.
// Kept as one JSON object in a file; every write replaces the file
// atomically. Reads are synchronous; use it on the UI thread only.
class Preferences {
public:
    // The store kept in `filePath`. A file that cannot be read or does not
    // hold a JSON object gives empty preferences. An empty path keeps the
    // store in memory only.
    explicit Preferences(QString filePath = QString());

    // "preferences.json" in the application's config folder.
    static QString defaultFilePath();

    const QString &filePath() const { return m_filePath; }

    // Nothing when the key is absent or holds another type.
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    bool contains(const QString &key) const;

    // Each change is in the file when the call returns. When the file
    // cannot be written the store keeps its previous content and the call
    // throws AppException.
    void setInt(const QString &key, qint64 value);
    void setBool(const QString &key, bool value);
    void setString(const QString &key, const QString &value);
    void remove(const QString &key);
    void clear();

private:
    using Json = nlohmann::ordered_json;

    void commit(Json values);
    void save(const Json &values) const;

    QString m_filePath;
    Json m_values = Json::object();
};

// The process-wide preference store. Holds nothing until start-up (or a
// test) installs the opened store with setPrefs.
Preferences &prefs();
void setPrefs(std::unique_ptr<Preferences> store);

// The signed-in doctor's id, the integer preference "doctorId"; nothing when
// it is absent or not an integer (that is logged).
std::optional<qint64> readDoctorId();
