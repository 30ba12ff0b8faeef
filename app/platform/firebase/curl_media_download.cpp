/*
 * Runs one GET over libcurl on the calling thread and streams a 200 answer straight into the
 * caller's callbacks. get configures an easy handle; receive passes each chunk to Begin (once) and
 * Write; report forwards progress and polls the cancel flag. All per-call state lives in a
 * Transfer on get's stack, which the callbacks reach through their context pointer. Answers other
 * than 200 are never passed on.
 */
#include "platform/firebase/curl_media_download.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// How much of an error answer is kept.
constexpr qsizetype maxErrorBody = 64 * 1024;
// How much is taken off the socket, and written, at once.
constexpr long receiveBufferBytes = 256 * 1024;

// The callbacks' shared state; its pointers refer to get's arguments, which outlive
// curl_easy_perform.
struct Transfer {
    CURL *handle = nullptr;
    const CurlMediaDownload::Begin *begin = nullptr;
    const CurlMediaDownload::Write *write = nullptr;
    const CurlMediaDownload::Progress *progress = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    CurlMediaDownload::Answer answer;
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
    // The status is checked on every chunk, so an error answer never reaches begin or write.
    if (statusOf(transfer.handle) != 200) {
        // Example: with 65,000 bytes kept and 2,000 arriving, room is 536 and only those bytes are
        // kept. Returning the full count lets curl finish reading the answer instead of failing.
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

// Returning non-zero aborts the transfer, which ends as CURLE_ABORTED_BY_CALLBACK and so, through
// transportErrorOf, as OperationCanceledError.
int report(void *context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto &transfer = *static_cast<Transfer *>(context);
    if (transfer.cancelled->load())
        return 1;
    // Progress is reported only once a 200 answer has delivered bytes; a total of 0, not yet
    // known, is passed on as -1.
    if (*transfer.progress && done > 0 && statusOf(transfer.handle) == 200)
        (*transfer.progress)(done, total > 0 ? total : -1);
    return 0;
}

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

} // namespace

CurlMediaDownload::Answer CurlMediaDownload::get(const QNetworkRequest &request, bool noProxy, const Begin &begin,
                                                 const Write &write, const Progress &progress,
                                                 const std::atomic<bool> &cancelled)
{
    // curl_global_init must run once per process before any handle is made; call_once keeps first
    // calls from several workers from racing.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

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
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray &name : request.rawHeaderList()) {
        const QByteArray line = name + ": " + request.rawHeader(name);
        // release passes the list to curl_slist_append, and reset takes back the list it returns,
        // so the smart pointer owns it between appends and keeps it alive until perform returns.
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    }
    const QByteArray url = request.url().toEncoded();
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    // Keeps libcurl from using signals, which it requires when it runs off the main thread.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed; its 3xx status is treated like any other answer that is not 200.
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 0L);
    if (noProxy)
        curl_easy_setopt(handle.get(), CURLOPT_NOPROXY, "*");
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
