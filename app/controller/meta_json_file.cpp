/*
 * Reads and writes a folder's metadata file as an ordered JSON object of text values. Merge lays
 * entries over what is read, replace starts from an empty object, and both end in write, which
 * saves the whole file through a save file.
 */
#include "controller/meta_json_file.h"

#include "controller/drive_logging.h"
#include "controller/storage_layout.h"
#include "model/json_parse.h"
#include "utils/app_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

// A key that is already present keeps its position and takes the new value; new keys are added
// after the existing ones.
void setEntries(nlohmann::ordered_json &object, const MetaJsonFile::Entries &entries)
{
    for (const auto &[key, value] : entries)
        object[key.toStdString()] = value.toStdString();
}

} // namespace

MetaJsonFile::MetaJsonFile(const QString &directory)
    : m_filePath(StorageLayout::joinLocal({directory, QString::fromLatin1(StorageLayout::metaFileName)}))
{
}

nlohmann::ordered_json MetaJsonFile::read() const
{
    QFile file(m_filePath);
    // A missing or unreadable file counts as empty, so the first merge creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return nlohmann::ordered_json::object();
    const QByteArray text = file.readAll();
    nlohmann::ordered_json object = parseJson(text);
    return object.is_object() ? object : nlohmann::ordered_json::object();
}

void MetaJsonFile::merge(const Entries &entries) const
{
    nlohmann::ordered_json object = read();
    setEntries(object, entries);
    write(object);
}

void MetaJsonFile::replace(const Entries &entries) const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    setEntries(object, entries);
    write(object);
}

void MetaJsonFile::write(const nlohmann::ordered_json &object) const
{
    // Text that is not valid UTF-8 is replaced rather than failing the write.
    const QByteArray text = QByteArray::fromStdString(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // The save would replace a link's target, which may lie outside the tree.
    if (QFileInfo(m_filePath).isSymLink())
        throw AppException(QStringLiteral("The details of %1 could not be saved: a link stands in their place")
                               .arg(itemText(m_filePath)));
    QSaveFile file(m_filePath);
    // Without the direct-write fallback, a folder where no temporary file can be made fails the
    // save instead of overwriting the old file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw AppException(QStringLiteral("The details of %1 could not be saved: %2")
                               .arg(itemText(m_filePath), diskFailureReason(errno)));
}
