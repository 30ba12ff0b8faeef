/*
 * Runs HTTP exchanges over libcurl on the calling thread. get streams a 200 answer into the
 * caller's callbacks through a Transfer, as receive and report do. send uploads a device through
 * supply and gathers the whole answer into a Sending with collectBody and collectHeader. Both
 * start with initialise, share address for the URL, headers and proxy, and turn the libcurl result
 * into a Qt network error with transportErrorOf.
 */
#include "platform/firebase/curl_transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// How much of an error answer is kept.
constexpr qsizetype maxErrorBody = 64 * 1024;
// How much is taken off the socket, and written, at once.
constexpr long receiveBufferBytes = 256 * 1024;

// The download callbacks' state; its pointers refer to get's arguments.
struct Transfer {
    CURL *handle = nullptr;
    const CurlTransfer::Begin *begin = nullptr;
    const CurlTransfer::Write *write = nullptr;
    const CurlTransfer::Progress *progress = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    CurlTransfer::Answer answer;
    bool begun = false;
};

long statusOf(CURL *handle)
{
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

size_t receive(char *data, size_t size, size_t count, void *context)
{
    auto &transfer = *static_cast<Transfer *>(context);
    const size_t bytes = size * count;
    // Any answer other than 200, including an unfollowed redirect, goes to errorBody and never
    // reaches begin or write.
    if (statusOf(transfer.handle) != 200) {
        // With 536 bytes of room left, a 2,000-byte chunk adds 536. The whole count is still
        // returned, so curl keeps reading rather than failing.
        const qsizetype room = maxErrorBody - transfer.answer.errorBody.size();
        transfer.answer.errorBody.append(data, qMin<qsizetype>(room, qsizetype(bytes)));
        return bytes;
    }
    try {
        if (!transfer.begun) {
            transfer.begun = true;
            // Stays -1 when the answer announces no length.
            curl_off_t length = -1;
            curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            transfer.answer.announced = length;
            (*transfer.begin)(length);
        }
        (*transfer.write)(data, qint64(bytes));
        transfer.answer.received += qint64(bytes);
    } catch (...) {
        transfer.answer.writeFailure = std::current_exception();
        return 0; // anything short of `bytes` stops the transfer
    }
    return bytes;
}

// A non-zero return aborts the transfer; transportErrorOf reports that as OperationCanceledError.
int report(void *context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto &transfer = *static_cast<Transfer *>(context);
    if (transfer.cancelled->load())
        return 1;
    // A total of 0, not yet known, is passed on as -1; nothing is reported before the first byte
    // of a 200 answer.
    if (*transfer.progress && done > 0 && statusOf(transfer.handle) == 200)
        (*transfer.progress)(done, total > 0 ? total : -1);
    return 0;
}

// Codes not listed map to UnknownNetworkError.
QNetworkReply::NetworkError transportErrorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return QNetworkReply::NoError;
    case CURLE_ABORTED_BY_CALLBACK:
        return QNetworkReply::OperationCanceledError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::ProxyNotFoundError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return QNetworkReply::RemoteHostClosedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

struct EasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// The upload's state: the device being read and the answer being gathered.
struct Sending {
    QIODevice *body = nullptr;
    CurlTransfer::Exchange exchange;
};

// A read of 0 tells curl the body is complete. A failed read (-1, as FileSliceDevice gives when
// its file shrinks) aborts the upload, which ends as OperationCanceledError.
size_t supply(char *buffer, size_t size, size_t count, void *context)
{
    const qint64 read = static_cast<Sending *>(context)->body->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// The whole answer body is kept in memory, whatever its status.
size_t collectBody(char *data, size_t size, size_t count, void *context)
{
    static_cast<Sending *>(context)->exchange.body.append(data, qsizetype(size * count));
    return size * count;
}

// curl calls this once for each header line, including the status line and the blank closing line.
size_t collectHeader(char *data, size_t size, size_t count, void *context)
{
    auto &headers = static_cast<Sending *>(context)->exchange.headers;
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // A status line starts the headers of the next answer (after a 100).
    if (line.startsWith("HTTP/"))
        headers.clear();
    // Example: "Content-Type: text/plain" splits at 12 into "Content-Type" and "text/plain". A
    // blank line has no colon, and a line starting with one is skipped.
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return size * count;
}

void initialise()
{
    // curl_global_init must run once per process before any handle is made; call_once keeps first
    // calls from several workers from racing.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The request's URL and raw headers on `handle`; the list must outlive the transfer.
std::unique_ptr<curl_slist, ListDeleter> address(CURL *handle, const QNetworkRequest &request, bool noProxy,
                                                 const QByteArray &url)
{
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray &name : request.rawHeaderList()) {
        const QByteArray line = name + ": " + request.rawHeader(name);
        // release passes the list to curl_slist_append, and reset takes back the list it returns,
        // so the smart pointer owns it between appends.
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    }
    // The body goes at once, without waiting for a "100 Continue".
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // Keeps libcurl from using signals, which it requires when it runs off the main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed; the caller sees its 3xx status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (noProxy)
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    return headers;
}

} // namespace

CurlTransfer::Exchange CurlTransfer::send(const QNetworkRequest &request, const QByteArray &verb,
                                                    bool noProxy, QIODevice &body)
{
    initialise();
    Sending sending;
    sending.body = &body;
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        sending.exchange.transportError = QNetworkReply::UnknownNetworkError;
        return sending.exchange;
    }
    const QByteArray url = request.url().toEncoded();
    const auto headers = address(handle.get(), request, noProxy, url);
    // UPLOAD makes curl read the body through supply; CUSTOMREQUEST then replaces the method word
    // with verb.
    curl_easy_setopt(handle.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_CUSTOMREQUEST, verb.constData());
    // The length is what remains from the current position: an 8 MiB FileSliceDevice at position 0
    // announces 8,388,608 bytes.
    curl_easy_setopt(handle.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(body.size() - body.pos()));
    curl_easy_setopt(handle.get(), CURLOPT_UPLOAD_BUFFERSIZE, receiveBufferBytes);
    curl_easy_setopt(handle.get(), CURLOPT_READFUNCTION, supply);
    curl_easy_setopt(handle.get(), CURLOPT_READDATA, &sending);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &sending);
    curl_easy_setopt(handle.get(), CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(handle.get(), CURLOPT_HEADERDATA, &sending);
    const CURLcode code = curl_easy_perform(handle.get());
    sending.exchange.status = int(statusOf(handle.get()));
    // collectBody and collectHeader never refuse bytes, so the libcurl code alone gives the
    // transport error.
    sending.exchange.transportError = transportErrorOf(code);
    return sending.exchange;
}

CurlTransfer::Answer CurlTransfer::get(const QNetworkRequest &request, bool noProxy, const Begin &begin,
                                                 const Write &write, const Progress &progress,
                                                 const std::atomic<bool> &cancelled)
{
    initialise();
    Transfer transfer;
    transfer.begin = &begin;
    transfer.write = &write;
    transfer.progress = &progress;
    transfer.cancelled = &cancelled;
    // Already cancelled: no handle is made and the status stays 0.
    if (cancelled.load()) {
        transfer.answer.transportError = QNetworkReply::OperationCanceledError;
        return transfer.answer;
    }

    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        transfer.answer.transportError = QNetworkReply::UnknownNetworkError;
        return transfer.answer;
    }
    transfer.handle = handle.get();
    const QByteArray url = request.url().toEncoded();
    const auto headers = address(handle.get(), request, noProxy, url);
    curl_easy_setopt(handle.get(), CURLOPT_BUFFERSIZE, receiveBufferBytes);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, report);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &transfer);
    // Without this the progress callback never runs, and neither does the cancel check inside it.
    curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(handle.get());
    transfer.answer.status = int(statusOf(handle.get()));
    // After a write failure curl ends with a write error; transportError stays NoError, so
    // writeFailure alone names the cause.
    if (!transfer.answer.writeFailure)
        transfer.answer.transportError = transportErrorOf(code);
    return transfer.answer;
}
