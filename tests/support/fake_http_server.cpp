#include "support/fake_http_server.h"

#include "support/growing_thread_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Enough workers that a client's concurrency limit, not the server's pool,
// decides how many requests are in flight.
constexpr size_t workerCount = 32;
// How much of a cut body without a length goes out at once.
constexpr size_t cutPiece = 64 * 1024;

} // namespace

std::string RecordedRequest::header(const std::string &name) const
{
    const auto found = headers.find(name); // the header map compares names without case
    return found == headers.end() ? std::string() : found->second;
}

bool RecordedRequest::hasHeader(const std::string &name) const
{
    return headers.find(name) != headers.end();
}

FakeHttpServer::FakeHttpServer(int port)
{
    m_server.new_task_queue = [] { return new GrowingThreadPool(workerCount); };
    // Headers and body go out in separate writes: without this, Nagle's
    // algorithm and the client's delayed ACK hold every answer ~40 ms.
    m_server.set_tcp_nodelay(true);
    // One request per connection, and a connection that brings no request
    // is dropped after a second: a worker waiting on an idle connection holds
    // stop() until that wait ends, and a client may open a connection it
    // never uses (the client retries a request on a dropped connection).
    m_server.set_keep_alive_max_count(1);
    m_server.set_keep_alive_timeout(1);
    // Called once an answer's last byte is written.
    m_server.set_logger([this](const httplib::Request &request, const httplib::Response &) {
        std::lock_guard lock(m_answeredMutex);
        if (m_answered)
            m_answered(request);
    });
    // JSON answers carry "application/json; charset=utf-8", as the cloud
    // services send them. (The library calls this handler once the answer
    // is encoded; what keeps answers uncompressed is sendAsIs.)
    m_server.set_post_routing_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.get_header_value("Content-Type") != "application/json")
            return;
        response.headers.erase("Content-Type");
        response.set_header("Content-Type", "application/json; charset=utf-8");
    });
    // The library's default shares a port with any socket of this user that
    // asks to share it (SO_REUSEPORT): a second local stack would listen
    // beside the first. A fixed port is ours alone, or taken.
    m_server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1") : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0 && port != 0)
        throw PortTaken(port);
    if (m_port <= 0)
        throw std::runtime_error("fake server: cannot bind 127.0.0.1 to any port");
}

PortTaken::PortTaken(int port)
    : std::runtime_error("fake server: cannot bind 127.0.0.1:" + std::to_string(port))
    , m_port(port)
{
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

void FakeHttpServer::route(const std::string &method, const std::string &pattern, Handler handler)
{
    auto wrapped = [this, handler](const httplib::Request &request, httplib::Response &response) {
        enter();
        record(request, request.body.size());
        const Applied applied = applyFaults(request, response);
        if (!applied.answered) {
            std::lock_guard lock(m_dataMutex);
            handler(request, response);
        }
        if (applied.dropped)
            dropConnection(request);
        if (applied.cutAfterBytes)
            cutBody(response, *applied.cutAfterBytes, applied.framing);
        sendAsIs(response);
        leave();
    };
    if (method == "GET")
        m_server.Get(pattern, wrapped);
    else if (method == "POST")
        m_server.Post(pattern, wrapped);
    else if (method == "PUT")
        m_server.Put(pattern, wrapped);
    else if (method == "PATCH")
        m_server.Patch(pattern, wrapped);
    else if (method == "DELETE")
        m_server.Delete(pattern, wrapped);
    else
        throw std::invalid_argument("fake server: unsupported method " + method);
}

void FakeHttpServer::routeStreaming(const std::string &method, const std::string &pattern, StreamingHandler handler)
{
    auto wrapped = [this, handler](const httplib::Request &request, httplib::Response &response,
                                   const httplib::ContentReader &reader) {
        enter();
        const Applied applied = applyFaults(request, response);
        size_t received = 0;
        if (!applied.answered) {
            // Count what the handler reads so the record shows the body's size;
            // a body that breaks off ends where the fault says.
            httplib::ContentReader counting(
                [&](httplib::ContentReceiver receiver) {
                    return reader([&](const char *data, size_t length) {
                        const size_t taken = applied.dropAfterBodyBytes
                            ? std::min(length, *applied.dropAfterBodyBytes - received)
                            : length;
                        received += taken;
                        const bool passed = taken == 0 || receiver(data, taken);
                        return passed && taken == length;
                    });
                },
                [&](httplib::MultipartContentHeader header, httplib::ContentReceiver receiver) {
                    return reader(std::move(header), [&](const char *data, size_t length) {
                        received += length;
                        return receiver(data, length);
                    });
                });
            std::lock_guard lock(m_dataMutex);
            handler(request, response, counting);
        } else {
            // Read the body the fault answered for: the connection stays
            // usable, and a dropped one closes only once the client waits
            // for the answer (no reset while it still writes).
            auto discard = [&](const char *, size_t length) {
                received += length;
                return true;
            };
            if (request.is_multipart_form_data())
                reader([](const httplib::MultipartFormData &) { return true; }, discard);
            else
                reader(discard);
        }
        record(request, received);
        if (applied.dropped || applied.dropAfterBodyBytes)
            dropConnection(request);
        if (applied.cutAfterBytes)
            cutBody(response, *applied.cutAfterBytes, applied.framing);
        sendAsIs(response);
        leave();
    };
    if (method == "POST")
        m_server.Post(pattern, wrapped);
    else if (method == "PUT")
        m_server.Put(pattern, wrapped);
    else if (method == "PATCH")
        m_server.Patch(pattern, wrapped);
    else if (method == "DELETE")
        m_server.Delete(pattern, wrapped);
    else
        throw std::invalid_argument("fake server: unsupported streaming method " + method);
}

void FakeHttpServer::start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FakeHttpServer::stop()
{
    if (!m_started)
        return;
    releaseHeld();
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
    m_started = false;
}

QString FakeHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

std::vector<RecordedRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(m_recordMutex);
    return m_requests;
}

size_t FakeHttpServer::requestCount() const
{
    std::lock_guard lock(m_recordMutex);
    return m_requests.size();
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(m_recordMutex);
    m_requests.clear();
}

void FakeHttpServer::setAnsweredHook(std::function<void(const httplib::Request &request)> hook)
{
    std::lock_guard lock(m_answeredMutex);
    m_answered = std::move(hook);
}

void FakeHttpServer::addFault(FakeFault fault)
{
    std::lock_guard lock(m_faultMutex);
    m_faults.push_back(ScriptedFault{std::move(fault), 0});
    m_released = false;
}

void FakeHttpServer::clearFaults()
{
    std::lock_guard lock(m_faultMutex);
    m_faults.clear();
}

void FakeHttpServer::releaseHeld()
{
    {
        std::lock_guard lock(m_faultMutex);
        m_released = true;
    }
    m_heldChanged.notify_all();
}

int FakeHttpServer::heldCount() const
{
    std::lock_guard lock(m_faultMutex);
    return m_held;
}

bool FakeHttpServer::waitUntilHeld(int count, std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_faultMutex);
    return m_heldChanged.wait_for(lock, bound, [this, count] { return m_held >= count; });
}

void FakeHttpServer::setJson(httplib::Response &response, const std::string &json, int status)
{
    response.status = status;
    response.set_content(json, "application/json");
}

FakeHttpServer::Applied FakeHttpServer::applyFaults(const httplib::Request &request, httplib::Response &response)
{
    std::vector<FakeFault> due;
    {
        std::lock_guard lock(m_faultMutex);
        for (ScriptedFault &scripted : m_faults) {
            const FakeFault &fault = scripted.fault;
            if (!fault.method.empty() && fault.method != request.method)
                continue;
            if (!std::regex_match(request.path, std::regex(fault.pathPattern)))
                continue;
            ++scripted.matches;
            if (fault.nth == 0 || fault.nth == scripted.matches)
                due.push_back(fault);
        }
    }

    Applied applied;
    for (const FakeFault &fault : due) {
        if (fault.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        if (fault.hold) {
            std::unique_lock lock(m_faultMutex);
            ++m_held;
            m_heldChanged.notify_all();
            m_heldChanged.wait(lock, [this] { return m_released; });
            --m_held;
        }
        if (fault.drop && !applied.answered) {
            applied.answered = true;
            applied.dropped = true;
        }
        if (fault.status && !applied.answered) {
            response.status = *fault.status;
            response.set_content(fault.body, fault.contentType);
            applied.answered = true;
        }
        if (fault.cutAfterBytes) {
            applied.cutAfterBytes = fault.cutAfterBytes;
            applied.framing = fault.framing;
        }
        if (fault.dropAfterBodyBytes)
            applied.dropAfterBodyBytes = fault.dropAfterBodyBytes;
    }
    return applied;
}

void FakeHttpServer::record(const httplib::Request &request, size_t streamedSize)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.target = request.target;
    recorded.headers = request.headers;
    recorded.params = request.params;
    recorded.body = request.body;
    recorded.bodySize = request.body.empty() ? streamedSize : request.body.size();
    std::lock_guard lock(m_recordMutex);
    m_requests.push_back(std::move(recorded));
}

void FakeHttpServer::enter()
{
    const int now = ++m_inFlight;
    int seen = m_maxInFlight.load();
    while (now > seen && !m_maxInFlight.compare_exchange_weak(seen, now)) {
    }
}

void FakeHttpServer::leave()
{
    --m_inFlight;
}

void FakeHttpServer::dropConnection(const httplib::Request &request) const
{
    // The server hands its handlers no socket: find the one whose ends are
    // this server's port and the client's.
    DIR *descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return;
    while (const dirent *entry = ::readdir(descriptors)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (fd <= 2 || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0
            || ::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0 || local.sin_family != AF_INET)
            continue;
        if (ntohs(local.sin_port) == m_port && ntohs(peer.sin_port) == request.remote_port)
            ::shutdown(fd, SHUT_RDWR);
    }
    ::closedir(descriptors);
}

void FakeHttpServer::sendAsIs(httplib::Response &response)
{
    // The library compresses a text or JSON body for a client that accepts
    // brotli, at brotli's slowest level: a fifth of a transfer test's time
    // went to it. A body handed over by a provider of known length goes out
    // as it is.
    if (response.body.empty())
        return;
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    std::string type = response.get_header_value("Content-Type");
    if (type.empty())
        type = "text/plain"; // what the library would have sent
    response.headers.erase("Content-Type");
    response.set_content_provider(body->size(), type, [body](size_t offset, size_t size, httplib::DataSink &sink) {
        return sink.write(body->data() + offset, std::min(size, body->size() - offset));
    });
}

void FakeHttpServer::cutBody(httplib::Response &response, size_t keep, FakeFault::Framing framing)
{
    // Send only `keep` bytes of the body, then drop the connection.
    httplib::ContentProvider provider;
    size_t length = 0;
    if (response.content_provider_) {
        provider = response.content_provider_;
        length = response.content_length_;
    } else {
        auto body = std::make_shared<std::string>(std::move(response.body));
        length = body->size();
        response.body.clear();
        provider = [body](size_t offset, size_t size, httplib::DataSink &sink) {
            return sink.write(body->data() + offset, std::min(size, body->size() - offset));
        };
    }
    std::string type = response.get_header_value("Content-Type");
    if (type.empty())
        type = "application/octet-stream";
    response.headers.erase("Content-Type");
    const size_t cut = std::min(keep, length);
    if (framing == FakeFault::Framing::announced) {
        // The whole length is announced: the client sees a body that ends too early.
        response.set_content_provider(length, type, [provider, cut](size_t offset, size_t size, httplib::DataSink &sink) {
            if (offset >= cut)
                return false;
            return provider(offset, std::min(size, cut - offset), sink);
        });
        return;
    }
    const auto partial = [provider, cut](size_t offset, httplib::DataSink &sink) {
        if (offset >= cut)
            return false;
        return provider(offset, std::min(cutPiece, cut - offset), sink);
    };
    if (framing == FakeFault::Framing::chunked)
        response.set_chunked_content_provider(type, partial);
    else
        response.set_content_provider(type, partial);
}
