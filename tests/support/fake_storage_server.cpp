#include "support/fake_storage_server.h"
#include "support/header_text.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cctype>

namespace {

// Every resumable chunk except the finalizing one must be a whole multiple of this size (262144
// bytes). The same value is advertised in the start response.
constexpr uint64_t chunkGranularity = 256 * 1024;
// Upper bound for a client's maxResults. The lower bound of 1 is applied beside it in handleList.
constexpr size_t maxPageSize = 1000;
// A synthetic download writes at most this many bytes per provider call, however large a length
// the server asks for.
constexpr size_t syntheticPiece = 64 * 1024;

// UTC ISO 8601 with milliseconds, used for both timeCreated and updated.
std::string now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Used to build the resumable upload URL. A "/" in the bucket or object name becomes "%2F", so the
// name stays one path segment.
std::string percentEncoded(const std::string &text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

std::string percentDecoded(const std::string &text)
{
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// Base64 of the raw 16-byte MD5 digest, as the md5Hash field carries it. Synthetic objects have no
// bytes and therefore never get one.
std::string md5Base64(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toBase64().toStdString();
}

using headerText::lower;
using headerText::trimmed;

// Splits a header on commas, trims and lowercases each word, and drops empty words. For example,
// "Upload, Finalize" gives {"upload","finalize"} and "" gives {}. The loop runs while start <=
// size, so a trailing word with no comma after it is still read.
std::vector<std::string> commaList(const std::string &header)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= header.size()) {
        const size_t comma = std::min(header.find(',', start), header.size());
        const std::string word = lower(trimmed(header.substr(start, comma - start)));
        if (!word.empty())
            words.push_back(word);
        start = comma + 1;
    }
    return words;
}

// Exact match only; callers compare against words that commaList has already lowercased.
bool hasWord(const std::vector<std::string> &words, const std::string &word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Drains the streaming body into one string; returning true from the callback asks the reader for
// more data.
std::string readAll(const httplib::ContentReader &reader)
{
    std::string body;
    reader([&](const char *data, size_t length) {
        body.append(data, length);
        return true;
    });
    return body;
}

// Metadata values are always kept as strings. A JSON string is used as is; any other value becomes
// its JSON text, so 5 becomes "5" and true becomes "true".
std::string metadataText(const nlohmann::ordered_json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Keeps key order and skips null values. Anything that is not an object gives empty metadata.
FakeStorageServer::Metadata metadataFrom(const nlohmann::ordered_json &json)
{
    FakeStorageServer::Metadata metadata;
    if (!json.is_object())
        return metadata;
    for (const auto &[key, value] : json.items()) {
        if (!value.is_null())
            metadata.emplace_back(key, metadataText(value));
    }
    return metadata;
}

// Gives "" when the JSON is not an object, the key is absent, or the value is not a string.
std::string stringField(const nlohmann::ordered_json &json, const char *key)
{
    const auto found = json.is_object() ? json.find(key) : json.end();
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// One part of a multipart body: its Content-Type header, if it has one, and its raw content.
struct Part {
    std::string contentType;
    std::string content;
};

// multipart/related: "--B\r\n<headers>\r\n\r\n<content>\r\n--B ... --B--".
std::optional<std::vector<Part>> multipartParts(const std::string &contentType, const std::string &body)
{
    // The boundary is the text after "boundary=" up to any ";", with surrounding quotes removed.
    // For example, `multipart/related; boundary="xy"` gives the delimiter "--xy".
    const size_t at = contentType.find("boundary=");
    if (at == std::string::npos)
        return std::nullopt;
    std::string boundary = contentType.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    const std::string delimiter = "--" + boundary;

    std::vector<Part> parts;
    // The body must begin with the delimiter itself; any preamble before it makes the whole body
    // invalid.
    size_t position = body.find(delimiter);
    if (position != 0)
        return std::nullopt;
    for (;;) {
        position += delimiter.size();
        // "--" straight after a delimiter marks the closing delimiter, so the parts read so far
        // are returned.
        if (body.compare(position, 2, "--") == 0)
            return parts;
        if (body.compare(position, 2, "\r\n") != 0)
            return std::nullopt;
        const size_t headersEnd = body.find("\r\n\r\n", position);
        if (headersEnd == std::string::npos)
            return std::nullopt;
        Part part;
        // The header block runs from after the delimiter's CRLF to the blank line. Only
        // Content-Type is kept, matched case-insensitively.
        const std::string headers = body.substr(position + 2, headersEnd - position - 2);
        size_t line = 0;
        while (line < headers.size()) {
            const size_t end = std::min(headers.find("\r\n", line), headers.size());
            const std::string header = headers.substr(line, end - line);
            const size_t colon = header.find(':');
            if (colon != std::string::npos && lower(trimmed(header.substr(0, colon))) == "content-type")
                part.contentType = trimmed(header.substr(colon + 1));
            line = end + 2;
        }
        const size_t contentStart = headersEnd + 4;
        // A part's content ends at the CRLF in front of the next delimiter, and that CRLF is not
        // part of the content. Setting position to next + 2 lets the loop's += delimiter.size()
        // land just past that delimiter.
        const size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string::npos)
            return std::nullopt;
        part.content = body.substr(contentStart, next - contentStart);
        parts.push_back(std::move(part));
        position = next + 2;
    }
}

} // namespace

// GET, PATCH and DELETE match any object path, but objectName later refuses names that still
// contain a raw "/". POST is registered as streaming so upload handlers can read, count or drop
// the body themselves.
FakeStorageServer::FakeStorageServer(std::string bucket, int port)
    : FakeHttpServer(port)
    , m_bucket(std::move(bucket))
{
    route("GET", R"(/v0/b/([^/]+)/o)", [this](const httplib::Request &request, httplib::Response &response) {
        handleList(request, response);
    });
    route("GET", R"(/v0/b/([^/]+)/o/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        handleGet(request, response);
    });
    route("PATCH", R"(/v0/b/([^/]+)/o/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        handlePatch(request, response);
    });
    route("DELETE", R"(/v0/b/([^/]+)/o/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        handleDelete(request, response);
    });
    routeStreaming("POST", R"(/v0/b/([^/]+)/o)",
                   [this](const httplib::Request &request, httplib::Response &response,
                          const httplib::ContentReader &reader) { handleUpload(request, response, reader); });
}

FakeStorageServer::~FakeStorageServer()
{
    // The handlers use this object's members: stop them before those go.
    stop();
}

void FakeStorageServer::setPageSize(size_t entries)
{
    std::lock_guard lock(dataMutex());
    // Sets the default page length for listings that send no maxResults; a value of 0 is raised to
    // 1.
    m_pageSize = std::max<size_t>(1, entries);
}

// While no validator is set, authorised lets every request through.
void FakeStorageServer::setTokenValidator(std::function<bool(const std::string &)> validator)
{
    std::lock_guard lock(dataMutex());
    m_tokenValidator = std::move(validator);
}

// From now on each upload is stored with this many bytes fewer, and the upload response reports
// the shortened object.
void FakeStorageServer::setUploadsKeptShortBy(uint64_t bytes)
{
    std::lock_guard lock(dataMutex());
    m_uploadsKeptShortBy = bytes;
}

// When set, a query on a finished resumable session answers plain "OK" instead of the object's
// resource JSON.
void FakeStorageServer::setFinishedQueriesAnswerOk(bool plainOk)
{
    std::lock_guard lock(dataMutex());
    m_finishedQueriesAnswerOk = plainOk;
}

// Size and MD5 are computed before the lock is taken. An object already at the path is replaced
// whole and gets a new generation.
void FakeStorageServer::putObject(const std::string &path, std::string bytes, std::string contentType, Metadata metadata)
{
    Object object;
    object.size = bytes.size();
    object.md5Hash = md5Base64(bytes);
    object.bytes = std::move(bytes);
    object.contentType = std::move(contentType);
    object.metadata = std::move(metadata);
    std::lock_guard lock(dataMutex());
    store(path, std::move(object));
}

// Only the size is kept: there are no bytes and no md5Hash, and downloads come from
// syntheticBytes.
void FakeStorageServer::addSyntheticObject(const std::string &path, uint64_t size, std::string contentType)
{
    Object object;
    object.size = size;
    object.synthetic = true;
    object.contentType = std::move(contentType);
    std::lock_guard lock(dataMutex());
    store(path, std::move(object));
}

void FakeStorageServer::removeObject(const std::string &path)
{
    std::lock_guard lock(dataMutex());
    m_objects.erase(path);
}

std::string FakeStorageServer::syntheticBytes(uint64_t offset, size_t length)
{
    // A prime period, so the pattern never lines up with chunk or buffer
    // sizes; copied from a table so a benchmark is not bound by the fake.
    constexpr size_t period = 65521;
    static const std::string table = [] {
        std::string bytes(period, '\0');
        for (size_t i = 0; i < period; ++i)
            bytes[i] = char((i * 31 + (i >> 8) + 7) & 0xff);
        return bytes;
    }();
    std::string bytes;
    bytes.reserve(length);
    // The start index is offset modulo the period, so any range of a synthetic object always
    // yields the same bytes. For example, offset 65515 with length 10 copies 6 bytes from the
    // table's end, then 4 from index 0.
    size_t at = size_t(offset % period);
    while (bytes.size() < length) {
        const size_t piece = std::min(length - bytes.size(), period - at);
        bytes.append(table, at, piece);
        at = 0;
    }
    return bytes;
}

// Returns a copy of the whole map, taken under the lock.
std::map<std::string, FakeStorageServer::Object> FakeStorageServer::tree() const
{
    std::lock_guard lock(dataMutex());
    return m_objects;
}

std::optional<FakeStorageServer::Object> FakeStorageServer::object(const std::string &path) const
{
    std::lock_guard lock(dataMutex());
    const auto found = m_objects.find(path);
    if (found == m_objects.end())
        return std::nullopt;
    return found->second;
}

bool FakeStorageServer::contains(const std::string &path) const
{
    return object(path).has_value();
}

size_t FakeStorageServer::openUploads() const
{
    std::lock_guard lock(dataMutex());
    return m_uploads.size();
}

// Takes no lock itself. For example, with a shortfall of 4, a 10-byte upload is stored as 6 bytes
// and its MD5 is recomputed over those 6. std::min keeps a shortfall larger than the size at 0. A
// synthetic object only loses size.
void FakeStorageServer::storeUpload(const std::string &path, Object object)
{
    if (m_uploadsKeptShortBy > 0) {
        object.size -= std::min(object.size, m_uploadsKeptShortBy);
        if (!object.synthetic) {
            object.bytes.resize(object.size);
            object.md5Hash = md5Base64(object.bytes);
        }
    }
    store(path, std::move(object));
}

// Takes no lock itself; putObject and addSyntheticObject call it while holding the data mutex.
// Every store draws a new generation from one counter, resets metageneration to 1, and gives the
// object a fresh random download token, so earlier download URLs stop working.
void FakeStorageServer::store(const std::string &path, Object object)
{
    object.generation = m_nextGeneration++;
    object.metageneration = 1;
    object.timeCreated = now();
    object.updated = object.timeCreated;
    object.downloadTokens = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    m_objects[path] = std::move(object);
}

// Numeric fields are written as decimal strings. md5Hash is left out when empty, as for synthetic
// objects, and metadata is left out when there is none.
nlohmann::ordered_json FakeStorageServer::resource(const std::string &path, const Object &object) const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = path;
    json["bucket"] = m_bucket;
    json["generation"] = std::to_string(object.generation);
    json["metageneration"] = std::to_string(object.metageneration);
    json["contentType"] = object.contentType;
    json["timeCreated"] = object.timeCreated;
    json["updated"] = object.updated;
    json["storageClass"] = "STANDARD";
    json["size"] = std::to_string(object.size);
    if (!object.md5Hash.empty())
        json["md5Hash"] = object.md5Hash;
    json["downloadTokens"] = object.downloadTokens;
    json["contentEncoding"] = "identity";
    json["contentDisposition"] = "inline";
    if (!object.metadata.empty()) {
        nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
        for (const auto &[key, value] : object.metadata)
            metadata[key] = value;
        json["metadata"] = metadata;
    }
    return json;
}

void FakeStorageServer::error(httplib::Response &response, int code, const std::string &message)
{
    nlohmann::ordered_json body;
    body["error"]["code"] = code;
    body["error"]["message"] = message;
    setJson(response, body.dump(), code);
}

// matches[1] is the first capture of the route pattern, the bucket segment. It is compared as
// sent, without percent-decoding.
bool FakeStorageServer::bucketMatches(const httplib::Request &request) const
{
    return request.matches.size() > 1 && request.matches[1].str() == m_bucket;
}

std::optional<std::string> FakeStorageServer::objectName(const httplib::Request &request) const
{
    // The name is one percent-encoded segment of the target as sent: an
    // unencoded "/" would address another resource.
    const std::string target = request.target.substr(0, request.target.find('?'));
    // The query is stripped before looking for "/o/". For example,
    // "/v0/b/bk/o/a%2Fb.txt?alt=media" names "a/b.txt", while "/v0/b/bk/o/a/b.txt" gives nullopt
    // and so a 404.
    const size_t at = target.find("/o/");
    if (at == std::string::npos)
        return std::nullopt;
    const std::string segment = target.substr(at + 3);
    if (segment.empty() || segment.find('/') != std::string::npos)
        return std::nullopt;
    return percentDecoded(segment);
}

// Passes when there is no validator, or when a "Firebase " Authorization value is accepted by the
// validator. Otherwise, a download (alt=media) of an existing object also passes if its token
// parameter, lowercased, equals one of the object's comma-separated download tokens. Only
// handleGet passes an object, so tokens never authorise other calls.
bool FakeStorageServer::authorised(const httplib::Request &request, const Object *object) const
{
    if (!m_tokenValidator)
        return true;
    const std::string authorization = request.get_header_value("Authorization");
    const std::string scheme = "Firebase ";
    if (authorization.rfind(scheme, 0) == 0 && m_tokenValidator(authorization.substr(scheme.size())))
        return true;
    if (object && request.get_param_value("alt") == "media" && request.has_param("token")) {
        const std::string token = request.get_param_value("token");
        for (const std::string &candidate : commaList(object->downloadTokens)) {
            if (candidate == lower(token))
                return true;
        }
    }
    return false;
}

void FakeStorageServer::handleList(const httplib::Request &request, httplib::Response &response)
{
    if (!bucketMatches(request))
        return error(response, 404, "Not Found.");
    if (!authorised(request, nullptr))
        return error(response, 403, "Permission denied.");
    const std::string prefix = request.get_param_value("prefix");
    // The prefix must be empty or end in exactly one "/". For example, "a/" is accepted, while "a"
    // and "a//" get 400.
    if (!prefix.empty() && (prefix.back() != '/' || (prefix.size() > 1 && prefix[prefix.size() - 2] == '/')))
        return error(response, 400, "The prefix parameter is required to be empty or ends with a single / character.");
    const std::string delimiter = request.get_param_value("delimiter");
    size_t pageSize = m_pageSize;
    // maxResults is clamped to the range 1 to 1000, so 0 becomes 1 and 5000 becomes 1000.
    if (request.has_param("maxResults"))
        pageSize = std::clamp<size_t>(std::stoul(request.get_param_value("maxResults")), 1, maxPageSize);

    // Prefixes and items together, in name order; pages count both.
    std::vector<std::pair<std::string, bool>> entries;
    // In the sorted map, names starting with the prefix are contiguous from lower_bound(prefix),
    // so the loop stops at the first name that does not start with it.
    for (auto it = m_objects.lower_bound(prefix); it != m_objects.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        const std::string rest = it->first.substr(prefix.size());
        // Names whose remainder contains the delimiter collapse into one folder entry that ends
        // with the delimiter. For example, with prefix "p/" and delimiter "/", the names p/a,
        // p/d/1 and p/d/2 give the item p/a and the prefix p/d/ once. The back() check relies on
        // sorted order keeping a folder's names together.
        const size_t cut = delimiter.empty() ? std::string::npos : rest.find(delimiter);
        if (cut == std::string::npos) {
            entries.emplace_back(it->first, false);
            continue;
        }
        const std::string folder = prefix + rest.substr(0, cut + delimiter.size());
        if (entries.empty() || entries.back().first != folder)
            entries.emplace_back(folder, true);
    }

    size_t first = 0;
    // A token holds the name of the first entry not shown on the previous page, and the listing
    // resumes at the first entry not less than that name. Tokens are looked up by exact text, so
    // an unknown or altered token gets 400.
    if (request.has_param("pageToken")) {
        // Only a token this server issued, exactly as issued.
        const auto issued = m_pageTokens.find(request.get_param_value("pageToken"));
        if (issued == m_pageTokens.end())
            return error(response, 400, "Invalid page token.");
        while (first < entries.size() && entries[first].first < issued->second)
            ++first;
    }
    const size_t end = std::min(entries.size(), first + pageSize);

    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The number in a new token is the count of tokens already issued, so each token is distinct.
    // Tokens are never removed.
    if (end < entries.size()) {
        // Opaque, as the store's are, and holding the characters a query
        // must encode.
        const std::string token = "p+" + std::to_string(m_pageTokens.size()) + "/q==";
        m_pageTokens[token] = entries[end].first;
        body["nextPageToken"] = token;
    }
    body["prefixes"] = nlohmann::ordered_json::array();
    body["items"] = nlohmann::ordered_json::array();
    // Items carry only name and bucket; the full resource comes from a GET on the object.
    for (size_t i = first; i < end; ++i) {
        if (entries[i].second) {
            body["prefixes"].push_back(entries[i].first);
        } else {
            nlohmann::ordered_json item = nlohmann::ordered_json::object();
            item["name"] = entries[i].first;
            item["bucket"] = m_bucket;
            body["items"].push_back(item);
        }
    }
    setJson(response, body.dump());
}

void FakeStorageServer::handleGet(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<std::string> name = objectName(request);
    if (!bucketMatches(request) || !name)
        return error(response, 404, "Not Found.");
    const auto found = m_objects.find(*name);
    const Object *object = found == m_objects.end() ? nullptr : &found->second;
    // Authorisation is checked before existence, so an unauthorised request for a missing object
    // gets 403, not 404.
    if (!authorised(request, object))
        return error(response, 403, "Permission denied.");
    if (!object)
        return error(response, 404, "Not Found.");
    // Without alt=media the call returns the object's resource JSON instead of its bytes.
    if (request.get_param_value("alt") != "media")
        return setJson(response, resource(*name, *object).dump());

    response.status = 200;
    const std::string type = object->contentType.empty() ? "application/octet-stream" : object->contentType;
    if (!object->synthetic) {
        response.set_content(object->bytes, type);
        return;
    }
    // The content provider is given the total size. Each call writes up to 64 KiB starting at the
    // requested offset, and the server keeps calling until the full size is sent. Returning the
    // result of sink.write stops the stream when a write fails.
    response.set_content_provider(object->size, type, [](size_t offset, size_t length, httplib::DataSink &sink) {
        const std::string bytes = syntheticBytes(offset, std::min(length, syntheticPiece));
        return sink.write(bytes.data(), bytes.size());
    });
}

void FakeStorageServer::handlePatch(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<std::string> name = objectName(request);
    if (!bucketMatches(request) || !name)
        return error(response, 404, "Not Found.");
    if (!authorised(request, nullptr))
        return error(response, 403, "Permission denied.");
    const auto found = m_objects.find(*name);
    if (found == m_objects.end())
        return error(response, 404, "Not Found.");
    // Parsing without exceptions gives a discarded value on bad JSON, which is then refused with
    // 400.
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return error(response, 400, "Invalid JSON metadata.");

    Object &object = found->second;
    if (const auto custom = body.find("metadata"); custom != body.end() && custom->is_object()) {
        // Merge: a key set to null is removed, others are replaced in place or appended.
        for (const auto &[key, value] : custom->items()) {
            const auto existing = std::find_if(object.metadata.begin(), object.metadata.end(),
                                               [&key](const auto &entry) { return entry.first == key; });
            if (value.is_null()) {
                if (existing != object.metadata.end())
                    object.metadata.erase(existing);
            } else if (existing != object.metadata.end()) {
                existing->second = metadataText(value);
            } else {
                object.metadata.emplace_back(key, metadataText(value));
            }
        }
    }
    // A string contentType replaces the stored type; any other value, including null, sets
    // application/octet-stream.
    if (const auto type = body.find("contentType"); type != body.end())
        object.contentType = type->is_string() ? type->get<std::string>() : "application/octet-stream";
    // Every accepted patch bumps metageneration and updated, even the body {}. The generation and
    // bytes stay the same.
    ++object.metageneration;
    object.updated = now();
    setJson(response, resource(*name, object).dump());
}

void FakeStorageServer::handleDelete(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<std::string> name = objectName(request);
    if (!bucketMatches(request) || !name)
        return error(response, 404, "Not Found.");
    if (!authorised(request, nullptr))
        return error(response, 403, "Permission denied.");
    if (m_objects.erase(*name) == 0)
        return error(response, 404, "Not Found.");
    // A successful delete answers 204 with no body.
    response.status = 204;
}

void FakeStorageServer::handleUpload(const httplib::Request &request, httplib::Response &response,
                                     const httplib::ContentReader &reader)
{
    // A bucket mismatch gives 404 and takes precedence over a failed authorisation, which gives
    // 403.
    if (!bucketMatches(request) || !authorised(request, nullptr)) {
        readAll(reader); // keeps the connection usable
        return bucketMatches(request) ? error(response, 403, "Permission denied.") : error(response, 404, "Not Found.");
    }
    // An upload_id parameter marks a chunk or command for an existing resumable session, whatever
    // protocol header it carries.
    if (request.has_param("upload_id"))
        return handleResumableChunk(request, response, reader);

    const std::string protocol = lower(request.get_header_value("X-Goog-Upload-Protocol"));
    // In discard mode, a plain media upload has its bytes counted rather than kept.
    if (m_discardUploads && protocol.empty())
        return handleDiscardedMedia(request, response, reader);
    const std::string body = readAll(reader);
    if (protocol == "multipart")
        return handleMultipart(request, response, body);
    if (protocol == "resumable")
        return handleResumableStart(request, response, body);

    // Media upload: the body is the object, the request's type its content type.
    const std::string name = request.get_param_value("name");
    // The name comes only from the query; a request without one gets 400, after its body has
    // already been read.
    if (name.empty())
        return error(response, 400, "Missing object name.");
    Object object;
    object.size = body.size();
    object.md5Hash = md5Base64(body);
    object.bytes = body;
    // The request's Content-Type is stored verbatim, including any parameters such as a charset.
    object.contentType = request.has_header("Content-Type") ? request.get_header_value("Content-Type")
                                                            : "application/octet-stream";
    storeUpload(name, std::move(object));
    // The response is built from the stored object, so it reflects any shortening done by
    // storeUpload.
    setJson(response, resource(name, m_objects.at(name)).dump());
}

// Reads the whole body, counting bytes without keeping them, before checking the name. The stored
// object is synthetic, so a download returns the pattern, not what was sent.
void FakeStorageServer::handleDiscardedMedia(const httplib::Request &request, httplib::Response &response,
                                             const httplib::ContentReader &reader)
{
    const std::string name = request.get_param_value("name");
    Object object;
    object.synthetic = true;
    reader([&](const char *, size_t length) {
        object.size += length;
        return true;
    });
    if (name.empty())
        return error(response, 400, "Missing object name.");
    object.contentType = request.has_header("Content-Type") ? request.get_header_value("Content-Type")
                                                            : "application/octet-stream";
    storeUpload(name, std::move(object));
    setJson(response, resource(name, m_objects.at(name)).dump());
}

void FakeStorageServer::handleMultipart(const httplib::Request &request, httplib::Response &response,
                                        const std::string &body)
{
    const auto parts = multipartParts(request.get_header_value("Content-Type"), body);
    // Exactly two parts are required: JSON metadata first, then the media.
    if (!parts || parts->size() != 2)
        return error(response, 400, "Invalid multipart body.");
    const auto metadata = nlohmann::ordered_json::parse((*parts)[0].content, nullptr, false);
    if (metadata.is_discarded() || !metadata.is_object())
        return error(response, 400, "Invalid JSON metadata.");
    // A name in the query overrides the metadata's "name".
    const std::string name = request.has_param("name") ? request.get_param_value("name") : stringField(metadata, "name");
    if (name.empty())
        return error(response, 400, "Missing object name.");

    const Part &media = (*parts)[1];
    Object object;
    object.size = media.content.size();
    object.md5Hash = md5Base64(media.content);
    object.bytes = media.content;
    // The content type is taken from the metadata's contentType, else from the media part's
    // header, else it is application/octet-stream.
    object.contentType = stringField(metadata, "contentType");
    if (object.contentType.empty())
        object.contentType = media.contentType.empty() ? "application/octet-stream" : media.contentType;
    object.metadata = metadataFrom(metadata.value("metadata", nlohmann::ordered_json()));
    storeUpload(name, std::move(object));
    setJson(response, resource(name, m_objects.at(name)).dump());
}

void FakeStorageServer::handleResumableStart(const httplib::Request &request, httplib::Response &response,
                                             const std::string &body)
{
    // Starting a session requires X-Goog-Upload-Command "start". An empty body counts as metadata
    // {}.
    if (lower(request.get_header_value("X-Goog-Upload-Command")) != "start")
        return error(response, 400, "Invalid upload command.");
    const auto metadata = body.empty() ? nlohmann::ordered_json::object()
                                       : nlohmann::ordered_json::parse(body, nullptr, false);
    if (metadata.is_discarded() || !metadata.is_object())
        return error(response, 400, "Invalid JSON metadata.");
    Upload upload;
    upload.name = request.has_param("name") ? request.get_param_value("name") : stringField(metadata, "name");
    if (upload.name.empty())
        return error(response, 400, "Missing object name.");
    upload.contentType = stringField(metadata, "contentType");
    if (upload.contentType.empty())
        upload.contentType = request.has_header("X-Goog-Upload-Header-Content-Type")
            ? request.get_header_value("X-Goog-Upload-Header-Content-Type")
            : "application/octet-stream";
    upload.metadata = metadataFrom(metadata.value("metadata", nlohmann::ordered_json()));
    // The announced length is only compared at finalize; it does not limit the size of individual
    // chunks.
    if (request.has_header("X-Goog-Upload-Header-Content-Length"))
        upload.announcedSize = std::stoull(request.get_header_value("X-Goog-Upload-Header-Content-Length"));

    // Session ids are decimal numbers from a counter. The returned URL leads back to the POST
    // route with upload_id, so later chunks reach handleResumableChunk through handleUpload.
    const std::string id = std::to_string(m_nextUploadId++);
    const std::string url = origin().toStdString() + "/v0/b/" + percentEncoded(m_bucket) + "/o?name="
        + percentEncoded(upload.name) + "&upload_id=" + id + "&upload_protocol=resumable";
    m_uploads[id] = std::move(upload);
    response.status = 200;
    response.set_header("X-Goog-Upload-Status", "active");
    response.set_header("X-Goog-Upload-URL", url);
    response.set_header("X-Goog-Upload-Chunk-Granularity", std::to_string(chunkGranularity));
}

void FakeStorageServer::handleResumableChunk(const httplib::Request &request, httplib::Response &response,
                                             const httplib::ContentReader &reader)
{
    const std::string id = request.get_param_value("upload_id");
    const auto found = m_uploads.find(id);
    // An id that is no longer open is answered only when it names a finished session, the command
    // includes "query", and an object still exists under that session's name. It reports the bytes
    // the session received and the current object at that name, which may have been replaced
    // since.
    if (found == m_uploads.end()) {
        readAll(reader);
        // A finished upload still tells what it made.
        const auto finished = m_finishedUploads.find(id);
        const auto made = finished == m_finishedUploads.end() ? m_objects.end() : m_objects.find(finished->second.name);
        if (made == m_objects.end() || !hasWord(commaList(request.get_header_value("X-Goog-Upload-Command")), "query"))
            return error(response, 404, "Not Found.");
        response.set_header("X-Goog-Upload-Status", "final");
        response.set_header("X-Goog-Upload-Size-Received", std::to_string(finished->second.received));
        if (m_finishedQueriesAnswerOk)
            return response.set_content("OK", "text/plain");
        return setJson(response, resource(made->first, made->second).dump());
    }
    Upload &upload = found->second;
    const std::vector<std::string> command = commaList(request.get_header_value("X-Goog-Upload-Command"));
    // Cancel drops the session and its bytes. The id is not recorded as finished, so later
    // requests for it get 404.
    if (hasWord(command, "cancel")) {
        readAll(reader);
        m_uploads.erase(found);
        response.status = 200;
        response.set_header("X-Goog-Upload-Status", "cancelled");
        return;
    }
    // Reports how many bytes have been accepted so far, leaving the session unchanged.
    if (hasWord(command, "query")) {
        readAll(reader);
        response.status = 200;
        response.set_header("X-Goog-Upload-Status", "active");
        response.set_header("X-Goog-Upload-Size-Received", std::to_string(upload.received));
        return;
    }
    if (!hasWord(command, "upload")) {
        readAll(reader);
        return error(response, 400, "Invalid upload command.");
    }

    // The offset must equal the bytes already accepted. A missing or mismatched offset still
    // drains the body but keeps none of it, then answers 400 with the session unchanged. For
    // example, an offset of 0 after 262144 bytes is refused.
    const bool offsetMatches = request.has_header("X-Goog-Upload-Offset")
        && std::stoull(request.get_header_value("X-Goog-Upload-Offset")) == upload.received;
    const uint64_t before = upload.received;
    reader([&](const char *data, size_t length) {
        if (offsetMatches) {
            if (!m_discardUploads)
                upload.bytes.append(data, length);
            upload.received += length;
        }
        return true;
    });
    if (!offsetMatches)
        return error(response, 400, "Invalid upload offset.");
    const bool finalize = hasWord(command, "finalize");
    // A non-final chunk that is not a whole multiple of the granularity is rolled back to the
    // earlier count. For example, 100000 bytes without finalize gives 400. A finalizing chunk may
    // have any size, including zero.
    if (!finalize && (upload.received - before) % chunkGranularity != 0) {
        upload.received = before;
        if (!m_discardUploads)
            upload.bytes.resize(before);
        return error(response, 400, "Chunk size must be a multiple of 262144 bytes.");
    }
    if (!finalize) {
        response.status = 200;
        response.set_header("X-Goog-Upload-Status", "active");
        response.set_header("X-Goog-Upload-Size-Received", std::to_string(upload.received));
        return;
    }
    // On a size mismatch the session stays open with the bytes it has received, so it can still be
    // queried or cancelled.
    if (upload.announcedSize && *upload.announcedSize != upload.received)
        return error(response, 400, "Upload size does not match the announced size.");

    Object object;
    object.size = upload.received;
    object.synthetic = m_discardUploads;
    if (!m_discardUploads)
        object.md5Hash = md5Base64(upload.bytes);
    object.bytes = std::move(upload.bytes);
    object.contentType = upload.contentType;
    object.metadata = std::move(upload.metadata);
    // The name is copied out before erase, because erase destroys the session that upload refers
    // to.
    const std::string name = upload.name;
    m_uploads.erase(found);
    // The finished record keeps the received size from before any shortening that storeUpload
    // applies.
    m_finishedUploads[id] = FinishedUpload{name, object.size};
    storeUpload(name, std::move(object));
    response.set_header("X-Goog-Upload-Status", "final");
    setJson(response, resource(name, m_objects.at(name)).dump());
}
