/*
 * Serves a Realtime Database style REST API over an in-memory JSON tree held in m_root, reached
 * both through the HTTP handlers the constructor registers and through the value and setValue
 * accessors that tests call directly. Each path, from a request or an accessor, is split into
 * segments by split, then read through find or changed through write. Writes keep the tree free of
 * empty objects: storing null or {} removes the node and prunes every ancestor it leaves empty, so
 * absent and empty both read as null. PUT and PATCH bodies are checked key by key and have server
 * timestamps replaced before they are stored.
 */
#include "support/fake_realtime_database.h"

#include <chrono>

namespace {

// Measured in bytes, not characters, because validKey compares it with std::string::size.
constexpr size_t maxKeyBytes = 768;

// Only an object whose single member is ".sv" equal to "timestamp" counts; an object with any
// other key beside ".sv" is ordinary data.
bool isServerTimestamp(const nlohmann::ordered_json &value)
{
    return value.is_object() && value.size() == 1 && value.contains(".sv") && value[".sv"] == "timestamp";
}

// The database keeps no empty objects: they read as null.
bool isEmptyValue(const nlohmann::ordered_json &value)
{
    return value.is_null() || (value.is_object() && value.empty());
}

} // namespace

FakeRealtimeDatabase::FakeRealtimeDatabase(int port)
    : FakeHttpServer(port)
    , m_root(nullptr)
{
    // One handler serves all four verbs and dispatches on request.method itself.
    auto handler = [this](const httplib::Request &request, httplib::Response &response) { handle(request, response); };
    // The pattern captures everything between the leading slash and ".json", so "/a/b.json" gives
    // "a/b" and "/.json" gives "", the root.
    for (const char *method : {"GET", "PUT", "PATCH", "DELETE"})
        route(method, R"(/(.*)\.json)", handler);
}

FakeRealtimeDatabase::~FakeRealtimeDatabase()
{
    // The handlers use this object's members: stop them before those go.
    stop();
}

void FakeRealtimeDatabase::setAuthValidator(std::function<bool(const std::string &)> validator)
{
    std::lock_guard lock(dataMutex());
    m_authValidator = std::move(validator);
}

// Returns a copy, so a test can keep it while the tree changes; absent or emptied paths come back
// as null.
nlohmann::ordered_json FakeRealtimeDatabase::value(const std::string &path) const
{
    std::lock_guard lock(dataMutex());
    const nlohmann::ordered_json *found = find(split(path));
    return found ? *found : nlohmann::ordered_json(nullptr);
}

// Stores the value as given, without the key checks or timestamp resolution that HTTP writes get.
void FakeRealtimeDatabase::setValue(const std::string &path, nlohmann::ordered_json value)
{
    std::lock_guard lock(dataMutex());
    write(split(path), std::move(value));
}

// Empty segments are dropped, so "/a//b/" gives {"a","b"} and "" gives no segments, the root. The
// loop runs while start <= size, and npos is clamped to size, so the text after the last slash is
// still taken: for "a/b" it pushes "a", moves start to 2, then pushes "b" and stops at start 4.
FakeRealtimeDatabase::Segments FakeRealtimeDatabase::split(const std::string &path)
{
    Segments segments;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// Bytes of 0x80 and above pass, so UTF-8 keys are accepted byte by byte; control characters, DEL
// and . $ # [ ] / are refused.
bool FakeRealtimeDatabase::validKey(const std::string &key)
{
    if (key.empty() || key.size() > maxKeyBytes)
        return false;
    for (const unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/')
            return false;
    }
    return true;
}

bool FakeRealtimeDatabase::validData(const nlohmann::ordered_json &value)
{
    // Scalars and arrays pass without inspection, and a timestamp placeholder passes even though
    // its key ".sv" contains a '.'.
    if (!value.is_object() || isServerTimestamp(value))
        return true;
    for (const auto &[key, child] : value.items()) {
        if (!validKey(key) || !validData(child))
            return false;
    }
    return true;
}

nlohmann::ordered_json FakeRealtimeDatabase::resolved(const nlohmann::ordered_json &value, long long nowMs)
{
    // Placeholders are replaced at any object depth, but arrays are returned as they are. Null or
    // {} children are dropped before recursing, so {"a":{},"b":1} becomes {"b":1}.
    if (isServerTimestamp(value))
        return nowMs;
    if (!value.is_object())
        return value;
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    for (const auto &[key, child] : value.items()) {
        if (!isEmptyValue(child))
            result[key] = resolved(child, nowMs);
    }
    return result;
}

const nlohmann::ordered_json *FakeRealtimeDatabase::find(const Segments &path) const
{
    // Stepping through a scalar or a missing key yields nullptr; a node reached but holding null
    // or {} is reported absent too.
    const nlohmann::ordered_json *node = &m_root;
    for (const std::string &segment : path) {
        if (!node->is_object() || !node->contains(segment))
            return nullptr;
        node = &(*node)[segment];
    }
    return isEmptyValue(*node) ? nullptr : node;
}

void FakeRealtimeDatabase::write(const Segments &path, nlohmann::ordered_json value)
{
    if (path.empty()) {
        // A root write replaces the whole tree, and an empty value leaves it null.
        m_root = isEmptyValue(value) ? nlohmann::ordered_json(nullptr) : std::move(value);
        return;
    }
    if (isEmptyValue(value)) {
        // Remove the child, then every ancestor it leaves empty.
        std::vector<nlohmann::ordered_json *> chain{&m_root};
        // chain holds the root plus one pointer per segment above the target, so chain[i] is the
        // node named by path[i-1]. If any step is missing there is nothing to delete, so the write
        // ends there.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            nlohmann::ordered_json *node = chain.back();
            if (!node->is_object() || !node->contains(path[i]))
                return;
            chain.push_back(&(*node)[path[i]]);
        }
        if (!chain.back()->is_object())
            return;
        chain.back()->erase(path.back());
        // Climbs while the node just emptied is empty, stopping at index 1 so the root is handled
        // below. Deleting a/b/c from {"a":{"b":{"c":1}}}: c goes, b is empty so "b" goes from a, a
        // is empty so "a" goes, and then the root becomes null.
        for (size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i)
            chain[i - 1]->erase(path[i - 1]);
        if (m_root.is_object() && m_root.empty())
            m_root = nullptr;
        return;
    }
    // Missing levels are created and scalars on the way are replaced by objects, so writing a/b
    // where a holds 5 makes a {"b":…}.
    nlohmann::ordered_json *node = &m_root;
    for (const std::string &segment : path) {
        if (!node->is_object())
            *node = nlohmann::ordered_json::object();
        node = &(*node)[segment];
    }
    *node = std::move(value);
}

void FakeRealtimeDatabase::error(httplib::Response &response, int status, const std::string &message)
{
    nlohmann::ordered_json body;
    body["error"] = message;
    setJson(response, body.dump(), status);
}

void FakeRealtimeDatabase::handle(const httplib::Request &request, httplib::Response &response)
{
    // Auth runs first: with a validator set, a missing or refused auth parameter gets 401 before
    // the path is even checked.
    if (m_authValidator && (!request.has_param("auth") || !m_authValidator(request.get_param_value("auth"))))
        return error(response, 401, "Permission denied");
    const Segments path = split(request.matches[1].str());
    // Every segment is checked before any read or write, so a bad path never touches the tree.
    for (const std::string &segment : path) {
        if (!validKey(segment))
            return error(response, 400, "Invalid path: Invalid token in path");
    }

    if (request.method == "GET") {
        const nlohmann::ordered_json *found = find(path);
        return setJson(response, found ? found->dump() : "null");
    }
    // Answers null even when nothing was stored at the path.
    if (request.method == "DELETE") {
        write(path, nullptr);
        return setJson(response, "null");
    }

    // Parses without exceptions; invalid JSON comes back discarded and is answered 400.
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded())
        return error(response, 400, "Invalid data; couldn't parse JSON object, array, or value.");
    // One timestamp per request, so every placeholder in the same body gets the same value.
    const long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    if (request.method == "PUT") {
        if (!validData(body))
            return error(response, 400, "Invalid data; couldn't parse key beginning at 1:1.");
        // The echo is the resolved value, showing real timestamps and pruned empties rather than
        // the body as sent.
        const nlohmann::ordered_json value = resolved(body, nowMs);
        write(path, value);
        return setJson(response, value.dump());
    }

    // PATCH: each key is a path below the target; all are written together.
    if (!body.is_object())
        return error(response, 400, "Invalid data; couldn't parse JSON object.");
    // Every key is checked before any write, so one bad key leaves the tree unchanged.
    std::vector<std::pair<Segments, nlohmann::ordered_json>> writes;
    for (const auto &[key, child] : body.items()) {
        Segments target = path;
        // A key may hold slashes: "x/y" adds two segments below the target.
        for (const std::string &segment : split(key)) {
            if (!validKey(segment))
                return error(response, 400, "Invalid data; couldn't parse key beginning at 1:1.");
            target.push_back(segment);
        }
        // An unchanged size means the key had no non-empty segment, such as "" or "/", which is
        // refused.
        if (target.size() == path.size() || !validData(child))
            return error(response, 400, "Invalid data; couldn't parse key beginning at 1:1.");
        writes.emplace_back(std::move(target), resolved(child, nowMs));
    }
    // The echo is rebuilt from the body's keys with the same nowMs, so it matches what was
    // written; a null child echoes as null.
    nlohmann::ordered_json echo = nlohmann::ordered_json::object();
    for (auto &[target, child] : writes)
        write(target, child);
    for (const auto &[key, child] : body.items())
        echo[key] = resolved(child, nowMs);
    setJson(response, echo.dump());
}
