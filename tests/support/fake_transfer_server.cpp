/*
 * A loopback-only HTTP/1.1 server that plays the phone side of a file transfer for tests: an
 * accept thread hands each connection its own thread, which parses requests, records them and
 * answers them. An answer comes from the first scripted answer whose method, path and optional
 * "path" query value fit, or else from the built-in phone behaviour over in-memory files
 * (handshake, patients, tree, download, confirm). Answers can be held until released, stalled
 * after headers, trickled, cut short, or framed by length, chunks or close, so a client's error
 * paths can be driven. m_mutex guards files, scripts, canned JSON and recorded requests,
 * m_holdMutex guards the hold state and m_connectionMutex the connection list. stop() joins the
 * accept thread, releases holds, then shuts down and joins every connection.
 */
#include "support/fake_transfer_server.h"
#include "support/header_text.h"

#include "support/fake_storage_server.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request head that grows past this without a blank line ends the connection instead of growing
// the buffer without bound.
constexpr size_t maxHeaderBytes = 64 * 1024;
// Bodies go out in pieces of this size unless trickling, so a synthetic body is generated one
// piece at a time rather than whole.
constexpr size_t bodyPiece = 256 * 1024;

using headerText::lower;
using headerText::trimmed;

// Form decoding: '+' becomes a space before percent-decoding, so "a+b%2Bc" gives "a b+c". Doing it
// after decoding would turn the encoded plus into a space too.
std::string formDecoded(std::string text)
{
    std::replace(text.begin(), text.end(), '+', ' ');
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// Only the statuses listed get their usual phrase; any other status is sent with the generic
// phrase "Status".
const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may write less than asked, so it loops; EINTR retries, and any other error or a zero write
// reports failure. MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

bool sendText(int fd, const std::string &text)
{
    return sendAll(fd, text.data(), text.size());
}

// Reads until `buffer` holds `wanted` bytes; false when the peer closed.
bool receiveUntil(int fd, std::string &buffer, size_t wanted)
{
    // Reads whole pieces, so the buffer can end up holding more than wanted; serve keeps that
    // surplus as the start of the next request.
    char piece[16 * 1024];
    while (buffer.size() < wanted) {
        const ssize_t got = ::recv(fd, piece, sizeof piece, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer.append(piece, size_t(got));
    }
    return true;
}

// Synthetic bodies are produced by the storage fake's generator at the given offset; real bodies
// are sliced from the stored bytes.
std::string bodyBytes(const TransferAnswer &answer, uint64_t offset, size_t length)
{
    if (answer.syntheticSize)
        return FakeStorageServer::syntheticBytes(offset, length);
    return answer.body.substr(size_t(offset), length);
}

// The patient folder of a stored file's path ("root/patient/.../name"); none
// for a file outside one.
std::optional<std::string> patientFolderOf(const std::string &path)
{
    // "root/p1/a/x.dcm" and "root/p1/x.dcm" both give "p1"; "root/x.dcm" has no second slash and
    // gives none.
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? std::string::npos : path.find('/', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    return path.substr(first + 1, second - first - 1);
}

TransferAnswer jsonAnswer(int status, std::string body)
{
    TransferAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

} // namespace

// Names compare case-insensitively and the first of repeated headers wins; a missing header gives
// an empty string, which serve reads as no Content-Length.
std::string TransferRequest::header(const std::string &name) const
{
    const std::string wanted = lower(name);
    for (const auto &[key, value] : headers) {
        if (lower(key) == wanted)
            return value;
    }
    return std::string();
}

bool TransferRequest::hasHeader(const std::string &name) const
{
    const std::string wanted = lower(name);
    return std::any_of(headers.begin(), headers.end(), [&](const auto &header) { return lower(header.first) == wanted; });
}

// Lower-cased and sorted, duplicates kept, so a test can compare the headers sent regardless of
// order or case.
std::vector<std::string> TransferRequest::headerNames() const
{
    std::vector<std::string> names;
    for (const auto &header : headers)
        names.push_back(lower(header.first));
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the decoded value of the first "path=" parameter: "/api/download?x=1&path=a%2Fb+c" gives
// "a/b c". With no query or no such parameter the result is empty.
std::string TransferRequest::remotePath() const
{
    const size_t question = target.find('?');
    if (question == std::string::npos)
        return std::string();
    const std::string query = target.substr(question + 1);
    size_t start = 0;
    // Clamping amp to the query size lets the last pair, which has no '&' after it, be read, and
    // stops the loop once start passes the end.
    while (start <= query.size()) {
        const size_t amp = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, amp - start);
        if (pair.rfind("path=", 0) == 0)
            return formDecoded(pair.substr(5));
        start = amp + 1;
    }
    return std::string();
}

FakeTransferServer::FakeTransferServer(std::string host, int port)
    : m_host(std::move(host))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    // Only IPv4 addresses whose first octet is 127 are accepted; anything else, or an unparsable
    // host, throws before a socket is made.
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::invalid_argument("fake transfer server: " + m_host + " is not a loopback address");
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 512) != 0) {
        // errno is read before close, which could overwrite it.
        const std::string error = std::strerror(errno);
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        throw std::runtime_error("fake transfer server: cannot listen on " + m_host + ":" + std::to_string(port) + ": "
                                 + error);
    }
    // With port 0 the system picks a port; getsockname reads back the one actually bound into
    // m_port.
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
}

FakeTransferServer::~FakeTransferServer()
{
    // Stopping first means no thread still uses the listening socket when it is closed.
    stop();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

void FakeTransferServer::start()
{
    // A second start while running does nothing, so only one accept thread exists.
    if (m_started)
        return;
    m_started = true;
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

void FakeTransferServer::stop()
{
    if (!m_started)
        return;
    // Shutting down the listening socket makes a blocked accept4 fail, so acceptLoop returns and
    // the join can finish.
    m_stopping = true;
    ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // Wakes connection threads parked in waitForRelease before their sockets are shut down and
    // joined.
    releaseHeld();
    std::vector<Connection> connections;
    {
        std::lock_guard lock(m_connectionMutex);
        // The accept thread is already joined, so nothing adds to the list after this swap; joins
        // then happen without holding m_connectionMutex.
        connections.swap(m_connections);
        for (const Connection &connection : connections)
            ::shutdown(connection.fd, SHUT_RDWR);
    }
    for (Connection &connection : connections) {
        connection.thread.join();
        ::close(connection.fd);
    }
    m_started = false;
}

void FakeTransferServer::setHandshake(std::string json)
{
    // Connection threads read these strings in phoneAnswer, so every setter takes m_mutex.
    std::lock_guard lock(m_mutex);
    m_handshake = std::move(json);
}

void FakeTransferServer::setPatients(std::string json)
{
    std::lock_guard lock(m_mutex);
    m_patients = std::move(json);
}

void FakeTransferServer::setTree(std::string json)
{
    std::lock_guard lock(m_mutex);
    m_tree = std::move(json);
}

// Builds a fixed tree from the current files. Each path splits at '/': the first segment names the
// root, middle segments become nested subfolders (a map, so sorted by name) and the last is the
// file. With patientIds {"p1": 7}, "root/p1/a/x.dcm" lands in "root/p1/a" with "patientId": 7.
void FakeTransferServer::useTreeOfFiles(const std::map<std::string, nlohmann::json> &patientIds)
{
    std::lock_guard lock(m_mutex);
    TreeNode root;
    for (const auto &[path, file] : m_files) {
        std::vector<std::string> segments;
        for (size_t start = 0;;) {
            const size_t slash = path.find('/', start);
            segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        nlohmann::ordered_json entry = {{"path", path}, {"size", file.size()}};
        if (segments.size() >= 2) {
            const auto id = patientIds.find(segments[1]);
            if (id != patientIds.end())
                entry["patientId"] = id->second;
        }
        // A path with a single segment goes straight into the root's files and does not set the
        // root's path.
        if (segments.size() >= 2)
            root.path = segments[0];
        TreeNode *node = &root;
        std::string folder = segments[0];
        for (size_t i = 1; i + 1 < segments.size(); ++i) {
            folder += "/" + segments[i];
            TreeNode &child = node->children[segments[i]];
            child.path = folder;
            node = &child;
        }
        node->files.push_back(std::move(entry));
    }
    // A snapshot: files added or confirmed away later leave the tree unchanged until this is
    // called again.
    m_tree = nlohmann::ordered_json{{"tree", root.json()}}.dump();
}

// Only the folder names are frozen here; phoneAnswer counts each folder's files per request, so a
// deleting confirm lowers "fileCount". Files outside a patient folder are left out.
void FakeTransferServer::usePatientsOfFiles()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> folders;
    for (const auto &entry : m_files) {
        const std::optional<std::string> folder = patientFolderOf(entry.first);
        if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end())
            folders.push_back(*folder);
    }
    std::sort(folders.begin(), folders.end());
    m_patientsOfFiles = std::move(folders);
}

void FakeTransferServer::watchRequests(std::function<void(const TransferRequest &request)> watcher)
{
    std::lock_guard lock(m_mutex);
    m_watcher = std::move(watcher);
}

// "files" is written only when non-empty, and "subfolders" only when there are children, in name
// order.
nlohmann::ordered_json FakeTransferServer::TreeNode::json() const
{
    nlohmann::ordered_json node = {{"path", path}};
    if (!files.empty())
        node["files"] = files;
    for (const auto &child : children)
        node["subfolders"].push_back(child.second.json());
    return node;
}

void FakeTransferServer::addFile(const std::string &path, std::string bytes)
{
    std::lock_guard lock(m_mutex);
    // Adding at an existing path replaces that file; a synthetic file holds only its size.
    m_files[path] = File{std::move(bytes), std::nullopt};
}

void FakeTransferServer::addSyntheticFile(const std::string &path, uint64_t size)
{
    std::lock_guard lock(m_mutex);
    m_files[path] = File{std::string(), size};
}

std::vector<std::string> FakeTransferServer::files() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> paths;
    for (const auto &entry : m_files)
        paths.push_back(entry.first);
    return paths;
}

bool FakeTransferServer::hasFile(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    return m_files.count(path) > 0;
}

// nth 0 answers every matching request, otherwise only the nth. Each new script also re-arms
// holding, so a hold answer waits again until the next releaseHeld.
void FakeTransferServer::script(const std::string &method, const std::string &path, TransferAnswer answer, int nth,
                                std::optional<std::string> remotePath)
{
    std::lock_guard lock(m_mutex);
    m_scripts.push_back(Script{method, path, std::move(remotePath), nth, 0, std::move(answer)});
    std::lock_guard holdLock(m_holdMutex);
    m_released = false;
}

// Notifying after unlocking is fine because waiters test m_released under m_holdMutex, so no
// wake-up is lost.
void FakeTransferServer::releaseHeld()
{
    {
        std::lock_guard lock(m_holdMutex);
        m_released = true;
    }
    m_holdChanged.notify_all();
}

// Lets a test wait until a request is actually parked before it asserts or releases.
int FakeTransferServer::heldCount() const
{
    std::lock_guard lock(m_holdMutex);
    return m_held;
}

std::vector<TransferRequest> FakeTransferServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so callers can inspect it while connection threads keep recording.
    return m_requests;
}

std::vector<TransferRequest> FakeTransferServer::requestsTo(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<TransferRequest> matching;
    for (const TransferRequest &request : m_requests) {
        if (request.method == method && request.path == path)
            matching.push_back(request);
    }
    return matching;
}

size_t FakeTransferServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void FakeTransferServer::acceptLoop()
{
    while (!m_stopping) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Any other error, including the one caused by stop's shutdown, ends the loop.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // No Nagle delay, so small trickled pieces leave at once.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Finished connections are joined and closed on each accept, so the list does not grow
        // across a long test.
        reapConnections();
        std::lock_guard lock(m_connectionMutex);
        // stop sets m_stopping before taking this lock, so a connection accepted while stopping is
        // closed instead of being added.
        if (m_stopping) {
            ::close(fd);
            return;
        }
        // The flag is shared between the thread and its list entry; the descriptor stays open
        // until reaped, so its number cannot be reused while still listed.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([this, fd, done] {
            serve(fd);
            // The client sees the end at once; the descriptor is closed when reaped.
            ::shutdown(fd, SHUT_RDWR);
            *done = true;
        });
        m_connections.push_back(Connection{std::move(thread), fd, done});
    }
}

void FakeTransferServer::reapConnections()
{
    std::lock_guard lock(m_connectionMutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (*it->done) {
            it->thread.join();
            ::close(it->fd);
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

void FakeTransferServer::serve(int fd)
{
    std::string buffer;
    for (;;) {
        size_t headerEnd;
        // Reads one byte more at a time until the blank line arrives; bytes past it stay in the
        // buffer for the body or the next request.
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > maxHeaderBytes || !receiveUntil(fd, buffer, buffer.size() + 1))
                return;
        }
        TransferRequest request;
        const std::string head = buffer.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        // A request line without two spaces ends the connection.
        if (firstSpace == std::string::npos || secondSpace == std::string::npos)
            return;
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.path = request.target.substr(0, request.target.find('?'));
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            // Header lines without a colon are skipped.
            if (colon != std::string::npos)
                request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        }
        const std::string lengthText = request.header("Content-Length");
        // The body is framed only by Content-Length; without it the request has no body.
        const size_t bodyLength = lengthText.empty() ? 0 : size_t(std::stoull(lengthText));
        const size_t total = headerEnd + 4 + bodyLength;
        if (!receiveUntil(fd, buffer, total))
            return;
        request.body = buffer.substr(headerEnd + 4, bodyLength);
        request.raw = buffer.substr(0, total);
        // Keep-alive: whatever follows this request stays buffered as the start of the next one.
        buffer.erase(0, total);
        const bool clientCloses = lower(request.header("Connection")) == "close";

        // The request is recorded before its answer is chosen, and the watcher is copied under the
        // lock but called outside it, so a watcher may call requests() without deadlock.
        std::function<void(const TransferRequest &request)> watcher;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            watcher = m_watcher;
        }
        if (watcher)
            watcher(request);
        TransferAnswer answer = answerFor(request);
        // The hold happens outside m_mutex, so other connections go on being served.
        if (answer.holdBeforeAnswer)
            waitForRelease();
        // A scripted answer marked asThePhone supplies only its hold; the real answer is computed
        // after release, so it reflects files changed meanwhile.
        if (answer.asThePhone)
            answer = phoneAnswer(request);
        // Checking m_stopping after a hold keeps a stopping server from answering.
        if (m_stopping || answer.dropWithoutAnswer || !send(fd, answer) || clientCloses)
            return;
    }
}

// Every script whose method, path and optional remote path fit counts the request, even when its
// nth is not reached, and the scan moves on. With nth 1 then nth 0 on GET /api/download, the first
// request gets the nth-1 answer; the second takes the first script to 2 and falls through to the
// nth-0 one.
TransferAnswer FakeTransferServer::answerFor(const TransferRequest &request)
{
    {
        std::lock_guard lock(m_mutex);
        const std::string remotePath = request.remotePath();
        for (Script &script : m_scripts) {
            if (script.method != request.method || script.path != request.path)
                continue;
            if (script.remotePath && *script.remotePath != remotePath)
                continue;
            ++script.matches;
            if (script.nth == 0 || script.nth == script.matches)
                return script.answer;
        }
    }
    return phoneAnswer(request);
}

TransferAnswer FakeTransferServer::phoneAnswer(const TransferRequest &request)
{
    std::lock_guard lock(m_mutex);
    if (request.method == "GET" && request.path == "/api/handshake")
        return jsonAnswer(200, m_handshake);
    // Once usePatientsOfFiles has run, its live list takes precedence over the JSON from
    // setPatients.
    if (request.method == "GET" && request.path == "/api/patients" && m_patientsOfFiles) {
        nlohmann::ordered_json patients = nlohmann::ordered_json::array();
        for (const std::string &folder : *m_patientsOfFiles) {
            const auto held = std::count_if(m_files.begin(), m_files.end(),
                                            [&folder](const auto &entry) { return patientFolderOf(entry.first) == folder; });
            patients.push_back({{"name", folder}, {"fileCount", held}});
        }
        return jsonAnswer(200, nlohmann::ordered_json{{"patients", patients}}.dump());
    }
    if (request.method == "GET" && request.path == "/api/patients")
        return jsonAnswer(200, m_patients);
    if (request.method == "GET" && request.path == "/api/tree")
        return jsonAnswer(200, m_tree);
    if (request.method == "GET" && request.path == "/api/download") {
        const auto found = m_files.find(request.remotePath());
        if (found == m_files.end())
            return jsonAnswer(404, R"({"error":"File not found"})");
        TransferAnswer answer;
        answer.contentType = "application/octet-stream";
        answer.body = found->second.bytes;
        answer.syntheticSize = found->second.syntheticSize;
        return answer;
    }
    if (request.method == "POST" && request.path == "/api/confirm") {
        // Parsing without exceptions yields a non-object on invalid JSON, so malformed bodies get
        // 400; only "delete": true removes the file.
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("path") || !body["path"].is_string())
            return jsonAnswer(400, R"({"error":"Bad request"})");
        if (body.value("delete", false))
            m_files.erase(body["path"].get<std::string>());
        return jsonAnswer(200, R"({"success":true})");
    }
    return jsonAnswer(404, R"({"error":"Not found"})");
}

bool FakeTransferServer::send(int fd, const TransferAnswer &answer)
{
    // Returning false tells serve to close the connection.
    const uint64_t size = answer.syntheticSize ? *answer.syntheticSize : answer.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
    if (answer.contentType)
        head += "Content-Type: " + *answer.contentType + "\r\n";
    switch (answer.framing) {
    case TransferAnswer::Framing::length:
        // announcedLength lets the header claim a length other than what is sent.
        head += "Content-Length: " + std::to_string(answer.announcedLength.value_or(size)) + "\r\n";
        // The rest of a body longer than announced must not reach a next answer.
        if (answer.announcedLength && *answer.announcedLength != size)
            head += "Connection: close\r\n";
        break;
    case TransferAnswer::Framing::none:
        head += "Connection: close\r\n";
        break;
    case TransferAnswer::Framing::chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    }
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!sendText(fd, head))
        return false;
    if (answer.stallAfterHeaders)
        waitForRelease();
    if (m_stopping)
        return false;

    // closeAfter cuts the body: with size 1000 and closeAfter 300, 300 bytes are sent and the
    // connection closes mid-body.
    const uint64_t sent = std::min(size, answer.closeAfter.value_or(size));
    const bool chunked = answer.framing == TransferAnswer::Framing::chunked;
    const size_t pieceLength = answer.trickle ? answer.trickle->bytes : bodyPiece;
    for (uint64_t offset = 0; offset < sent;) {
        if (answer.trickle)
            std::this_thread::sleep_for(answer.trickle->pause);
        const size_t length = size_t(std::min<uint64_t>(pieceLength, sent - offset));
        const std::string piece = bodyBytes(answer, offset, length);
        char sizeLine[32];
        // Chunk sizes are written in hexadecimal, as chunked framing needs.
        std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", length);
        if ((chunked && !sendText(fd, sizeLine)) || !sendText(fd, piece) || (chunked && !sendText(fd, "\r\n")))
            return false;
        offset += length;
    }
    // Without length or chunks, or after a cut, the end of the body is marked only by closing.
    if (answer.closeAfter || answer.framing == TransferAnswer::Framing::none)
        return false;
    if (chunked && !sendText(fd, "0\r\n\r\n"))
        return false;
    // A body longer than announced leaves bytes the connection cannot carry on from.
    return !answer.announcedLength || *answer.announcedLength == size;
}

void FakeTransferServer::waitForRelease()
{
    std::unique_lock lock(m_holdMutex);
    ++m_held;
    // Counts itself in m_held while parked and wakes on release or stop; stop calls releaseHeld,
    // so every parked thread is woken.
    m_holdChanged.wait(lock, [this] { return m_released || m_stopping; });
    --m_held;
}
