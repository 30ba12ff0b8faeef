/*
 * Keeps the settings as one ordered JSON object in memory, read once by the constructor and
 * rewritten whole on each change. Each setter changes a copy and passes it to commit, which saves
 * the copy before adopting it, so a failed write leaves memory and file as they were. The
 * process-wide instance reached through prefs starts as an in-memory store until setPrefs replaces
 * it.
 */
#include "platform/preferences.h"

#include "model/json_parse.h"
#include "utils/app_exception.h"
#include "utils/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

VANDRO_LOGGING_CATEGORY(lcPrefs, "vandro.prefs")

namespace {

// A function-local static, so the in-memory default exists on first use; setPrefs replaces what
// this slot owns.
std::unique_ptr<Preferences> &installed()
{
    static std::unique_ptr<Preferences> store = std::make_unique<Preferences>();
    return store;
}

nlohmann::ordered_json readObject(const QString &filePath)
{
    QFile file(filePath);
    // A missing file, as on a first run, gives empty preferences without a warning.
    if (!file.exists())
        return nlohmann::ordered_json::object();
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPrefs) << "Preferences file unreadable; starting with empty preferences";
        return nlohmann::ordered_json::object();
    }
    const QByteArray text = file.readAll();
    auto values = parseJson(text);
    // A discarded value (the parse failed) or valid JSON that is not an object, such as an array,
    // gives empty preferences.
    if (values.is_discarded() || !values.is_object()) {
        qCWarning(lcPrefs) << "Preferences file damaged; starting with empty preferences";
        return nlohmann::ordered_json::object();
    }
    return values;
}

} // namespace

Preferences::Preferences(QString filePath)
    : m_filePath(std::move(filePath))
{
    if (!m_filePath.isEmpty())
        m_values = readObject(m_filePath);
}

QString Preferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

std::optional<qint64> Preferences::getInt(const QString &key) const
{
    const auto it = m_values.find(key.toStdString());
    if (it == m_values.end())
        return std::nullopt;
    // A non-negative literal read from the file, such as 42, is held as unsigned, so both integer
    // kinds are read; 2^63 and above does not fit qint64 and gives nothing, as does a float such
    // as 1.5.
    if (it->is_number_integer() && !it->is_number_unsigned())
        return it->get<qint64>();
    if (it->is_number_unsigned() && it->get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(it->get<quint64>());
    return std::nullopt;
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const auto it = m_values.find(key.toStdString());
    if (it == m_values.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const auto it = m_values.find(key.toStdString());
    if (it == m_values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool Preferences::contains(const QString &key) const
{
    return m_values.contains(key.toStdString());
}

void Preferences::setInt(const QString &key, qint64 value)
{
    Json values = m_values;
    // Adds the key, or replaces its value whatever type it held.
    values[key.toStdString()] = value;
    commit(std::move(values));
}

void Preferences::setBool(const QString &key, bool value)
{
    Json values = m_values;
    values[key.toStdString()] = value;
    commit(std::move(values));
}

void Preferences::setString(const QString &key, const QString &value)
{
    Json values = m_values;
    values[key.toStdString()] = value.toStdString();
    commit(std::move(values));
}

void Preferences::remove(const QString &key)
{
    // An absent key leaves the file as it is rather than rewriting the same content.
    if (!contains(key))
        return;
    Json values = m_values;
    values.erase(key.toStdString());
    commit(std::move(values));
}

void Preferences::clear()
{
    // Writes an empty object even when the store is already empty.
    commit(Json::object());
}

void Preferences::commit(Json values)
{
    save(values);
    m_values = std::move(values);
}

void Preferences::save(const Json &values) const
{
    if (m_filePath.isEmpty())
        return;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    QSaveFile file(m_filePath);
    // Two-space indentation and a final newline. QSaveFile writes to a temporary file that only
    // commit() puts in place, so a failure at any step keeps the old file.
    const QByteArray text = QByteArray::fromStdString(values.dump(2)) + '\n';
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcPrefs) << "Preferences could not be saved";
        throw AppException(QStringLiteral("Could not save the settings."));
    }
}

Preferences &prefs()
{
    return *installed();
}

void setPrefs(std::unique_ptr<Preferences> store)
{
    // A null store installs a fresh in-memory one, so prefs() always has an object to return.
    installed() = store ? std::move(store) : std::make_unique<Preferences>();
}

std::optional<qint64> readDoctorId()
{
    const QString key = QStringLiteral("doctorId");
    const std::optional<qint64> id = prefs().getInt(key);
    // An absent key gives nothing silently; only a present value of another type is logged.
    if (!id && prefs().contains(key))
        qCWarning(lcPrefs) << "The stored doctor id is not an integer; treating it as absent";
    return id;
}
