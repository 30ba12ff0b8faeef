#pragma once

#include <httplib.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// One request as a fake server received it.
struct RecordedRequest {
    std::string method;
    std::string path;     // without the query
    std::string target;   // path and query as sent
    httplib::Headers headers;
    httplib::Params params;
    std::string body;     // empty for streamed bodies; see bodySize
    size_t bodySize = 0;

    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
};

// A scripted fault. It applies to the requests whose method and path match;
// `nth` counts those matches from 1 (0 applies it to every match).
struct FakeFault {
    std::string method{};         // empty: any method
    std::string pathPattern = ".*"; // ECMAScript regex over the path
    int nth = 0;
    int delayMs = 0;              // answer after this latency
    bool hold = false;            // wait until releaseHeld()
    std::optional<int> status{};  // answer with this instead of the handler
    std::string body{};           // body of that answer
    std::string contentType = "application/json";
    bool drop = false;            // close the connection without an answer, once the body is in
    std::optional<size_t> cutAfterBytes{}; // close the connection after K body bytes
    // How the cut body is sent: with the whole length announced, in chunks
    // (the closing chunk never comes), or with no length at all (the client
    // cannot tell the cut from the end).
    enum class Framing { announced, chunked, untilClose };
    Framing framing = Framing::announced;
    // Streamed bodies only: the handler gets the first K bytes of the body,
    // then the connection closes without an answer (it broke mid-upload).
    std::optional<size_t> dropAfterBodyBytes{};
};

// The kit every fake server of the local stack is built on: an HTTP/1.1
// server on 127.0.0.1 in a thread of its own, with recorded requests,
// scripted faults and a count of requests in flight.
//
// Routes are registered before start(). Handlers run one at a time under the
// server's data lock, so a fake's in-memory state needs no lock of its own;
// faults (latency, holds) are applied outside that lock.
// The fixed port a server was made for is held by another program.
class PortTaken : public std::runtime_error {
public:
    explicit PortTaken(int port);
    int port() const { return m_port; }

private:
    int m_port;
};

class FakeHttpServer {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;
    using StreamingHandler = std::function<void(const httplib::Request &, httplib::Response &,
                                                const httplib::ContentReader &)>;

    explicit FakeHttpServer(int port = 0);
    virtual ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer &) = delete;
    FakeHttpServer &operator=(const FakeHttpServer &) = delete;

    void route(const std::string &method, const std::string &pattern, Handler handler);
    // A route whose body is read by the handler in pieces (large uploads).
    void routeStreaming(const std::string &method, const std::string &pattern, StreamingHandler handler);

    void start();
    void stop();

    int port() const { return m_port; }
    QString origin() const;   // "http://127.0.0.1:<port>"

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    void clearRequests();

    // Runs on a server thread each time the last byte of an answer has been
    // written (benches time from there); may be set at any time.
    void setAnsweredHook(std::function<void(const httplib::Request &request)> hook);

    void addFault(FakeFault fault);
    void clearFaults();
    void releaseHeld();
    int heldCount() const;
    // Blocks a server thread until `count` requests are held (or `bound`
    // has passed); true when they are.
    bool waitUntilHeld(int count, std::chrono::milliseconds bound);

    int inFlight() const { return m_inFlight.load(); }
    int maxInFlight() const { return m_maxInFlight.load(); }
    void resetMaxInFlight() { m_maxInFlight = m_inFlight.load(); }

    // Handlers run under this lock; tests that read a fake's state while
    // requests may be running take it too.
    std::recursive_mutex &dataMutex() const { return m_dataMutex; }

    static void setJson(httplib::Response &response, const std::string &json, int status = 200);

private:
    struct Applied {
        bool answered = false; // by the fault, or not at all (dropped)
        bool dropped = false;
        std::optional<size_t> dropAfterBodyBytes;
        std::optional<size_t> cutAfterBytes;
        FakeFault::Framing framing = FakeFault::Framing::announced;
    };
    Applied applyFaults(const httplib::Request &request, httplib::Response &response);
    void record(const httplib::Request &request, size_t streamedSize);
    void enter();
    void leave();
    static void cutBody(httplib::Response &response, size_t keep, FakeFault::Framing framing);
    static void sendAsIs(httplib::Response &response);
    // Shuts the connection `request` came on, so it gets no answer at all.
    void dropConnection(const httplib::Request &request) const;

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_started = false;

    mutable std::mutex m_recordMutex;
    std::vector<RecordedRequest> m_requests;

    mutable std::mutex m_faultMutex;
    std::condition_variable m_heldChanged;
    struct ScriptedFault {
        FakeFault fault;
        int matches = 0;
    };
    std::vector<ScriptedFault> m_faults;
    bool m_released = false;
    int m_held = 0;

    std::mutex m_answeredMutex;
    std::function<void(const httplib::Request &)> m_answered;

    mutable std::recursive_mutex m_dataMutex;
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
};
