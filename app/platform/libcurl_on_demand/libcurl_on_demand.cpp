// The libcurl functions the application calls, as forwarders that load
// libcurl on the first call. Linked directly, libcurl and the twenty
// libraries it needs (TLS, Kerberos, LDAP, SSH...) would be mapped and
// relocated at every start, before the first window, for transfers that
// come much later or never. Built with hidden visibility, so the forwarders
// serve the application library only and never stand in for libcurl's own
// symbols.
//
// When libcurl cannot be loaded every call fails as libcurl reports a
// failure (no handle, CURLE_FAILED_INIT), which the callers already turn
// into a transfer error.

#include <curl/curl.h>

#include <QDebug>
#include <QLibrary>

#include <cstdarg>
#include <type_traits>

namespace {

struct Libcurl {
    decltype(curl_global_init) *globalInit = nullptr;
    decltype(curl_easy_init) *easyInit = nullptr;
    decltype(curl_easy_setopt) *easySetopt = nullptr;
    decltype(curl_easy_perform) *easyPerform = nullptr;
    decltype(curl_easy_getinfo) *easyGetinfo = nullptr;
    decltype(curl_easy_nextheader) *easyNextheader = nullptr;
    decltype(curl_easy_cleanup) *easyCleanup = nullptr;
    decltype(curl_slist_append) *slistAppend = nullptr;
    decltype(curl_slist_free_all) *slistFreeAll = nullptr;
    decltype(curl_multi_init) *multiInit = nullptr;
    decltype(curl_multi_setopt) *multiSetopt = nullptr;
    decltype(curl_multi_add_handle) *multiAddHandle = nullptr;
    decltype(curl_multi_remove_handle) *multiRemoveHandle = nullptr;
    decltype(curl_multi_perform) *multiPerform = nullptr;
    decltype(curl_multi_poll) *multiPoll = nullptr;
    decltype(curl_multi_wakeup) *multiWakeup = nullptr;
    decltype(curl_multi_timeout) *multiTimeout = nullptr;
    decltype(curl_multi_info_read) *multiInfoRead = nullptr;
    decltype(curl_multi_cleanup) *multiCleanup = nullptr;
};

// Loaded and resolved once, all or nothing; the library stays loaded.
const Libcurl &libcurl()
{
    static const Libcurl loaded = [] {
        // The ABI of the headers we are built against.
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            qWarning().noquote() << "libcurl could not be loaded:" << library.errorString();
            return Libcurl();
        }
        bool complete = true;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            complete = complete && function;
        };
        Libcurl functions;
        resolve(functions.globalInit, "curl_global_init");
        resolve(functions.easyInit, "curl_easy_init");
        resolve(functions.easySetopt, "curl_easy_setopt");
        resolve(functions.easyPerform, "curl_easy_perform");
        resolve(functions.easyGetinfo, "curl_easy_getinfo");
        resolve(functions.easyNextheader, "curl_easy_nextheader");
        resolve(functions.easyCleanup, "curl_easy_cleanup");
        resolve(functions.slistAppend, "curl_slist_append");
        resolve(functions.slistFreeAll, "curl_slist_free_all");
        resolve(functions.multiInit, "curl_multi_init");
        resolve(functions.multiSetopt, "curl_multi_setopt");
        resolve(functions.multiAddHandle, "curl_multi_add_handle");
        resolve(functions.multiRemoveHandle, "curl_multi_remove_handle");
        resolve(functions.multiPerform, "curl_multi_perform");
        resolve(functions.multiPoll, "curl_multi_poll");
        resolve(functions.multiWakeup, "curl_multi_wakeup");
        resolve(functions.multiTimeout, "curl_multi_timeout");
        resolve(functions.multiInfoRead, "curl_multi_info_read");
        resolve(functions.multiCleanup, "curl_multi_cleanup");
        if (!complete) {
            qWarning().noquote() << "libcurl lacks functions the application needs:" << library.fileName();
            return Libcurl();
        }
        return functions;
    }();
    return loaded;
}

// Calls the loaded function, or gives `failure` when libcurl is not there.
template <auto Libcurl::*function, typename Failure, typename... Arguments>
auto forward(Failure failure, Arguments... arguments)
{
    const auto real = libcurl().*function;
    return real ? real(arguments...) : failure;
}

// An option's one argument has the type its number range stands for (the
// easy and the multi options share the ranges).
template <typename Result, typename Handle, typename Option>
Result setOption(Result (*real)(Handle *, Option, ...), Handle *handle, Option option, va_list arguments)
{
    if (option < CURLOPTTYPE_OBJECTPOINT)
        return real(handle, option, va_arg(arguments, long));
    if (option < CURLOPTTYPE_FUNCTIONPOINT)
        return real(handle, option, va_arg(arguments, void *));
    if (option < CURLOPTTYPE_OFF_T)
        return real(handle, option, va_arg(arguments, void (*)()));
    if (option < CURLOPTTYPE_BLOB)
        return real(handle, option, va_arg(arguments, curl_off_t));
    return real(handle, option, va_arg(arguments, void *));
}

} // namespace

CURLcode curl_global_init(long flags)
{
    return forward<&Libcurl::globalInit>(CURLE_FAILED_INIT, flags);
}

CURL *curl_easy_init()
{
    return forward<&Libcurl::easyInit>(static_cast<CURL *>(nullptr));
}

// In parentheses: curl.h makes this name a macro too.
CURLcode(curl_easy_setopt)(CURL *handle, CURLoption option, ...)
{
    const auto real = libcurl().easySetopt;
    if (!real)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    const CURLcode result = setOption(real, handle, option, arguments);
    va_end(arguments);
    return result;
}

CURLcode curl_easy_perform(CURL *handle)
{
    return forward<&Libcurl::easyPerform>(CURLE_FAILED_INIT, handle);
}

// In parentheses: curl.h makes this name a macro too.
CURLcode(curl_easy_getinfo)(CURL *handle, CURLINFO info, ...)
{
    const auto real = libcurl().easyGetinfo;
    if (!real)
        return CURLE_FAILED_INIT;
    // Every item is read into the place the one argument points to.
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = real(handle, info, va_arg(arguments, void *));
    va_end(arguments);
    return result;
}

curl_header *curl_easy_nextheader(CURL *handle, unsigned int origin, int request, curl_header *previous)
{
    return forward<&Libcurl::easyNextheader>(static_cast<curl_header *>(nullptr), handle, origin, request, previous);
}

void curl_easy_cleanup(CURL *handle)
{
    if (const auto real = libcurl().easyCleanup)
        real(handle);
}

curl_slist *curl_slist_append(curl_slist *list, const char *text)
{
    return forward<&Libcurl::slistAppend>(static_cast<curl_slist *>(nullptr), list, text);
}

void curl_slist_free_all(curl_slist *list)
{
    if (const auto real = libcurl().slistFreeAll)
        real(list);
}

CURLM *curl_multi_init()
{
    return forward<&Libcurl::multiInit>(static_cast<CURLM *>(nullptr));
}

CURLMcode(curl_multi_setopt)(CURLM *handle, CURLMoption option, ...)
{
    const auto real = libcurl().multiSetopt;
    if (!real)
        return CURLM_BAD_HANDLE;
    va_list arguments;
    va_start(arguments, option);
    const CURLMcode result = setOption(real, handle, option, arguments);
    va_end(arguments);
    return result;
}

CURLMcode curl_multi_add_handle(CURLM *handle, CURL *easy)
{
    return forward<&Libcurl::multiAddHandle>(CURLM_BAD_HANDLE, handle, easy);
}

CURLMcode curl_multi_remove_handle(CURLM *handle, CURL *easy)
{
    return forward<&Libcurl::multiRemoveHandle>(CURLM_BAD_HANDLE, handle, easy);
}

CURLMcode curl_multi_perform(CURLM *handle, int *running)
{
    return forward<&Libcurl::multiPerform>(CURLM_BAD_HANDLE, handle, running);
}

CURLMcode curl_multi_poll(CURLM *handle, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int *ready)
{
    return forward<&Libcurl::multiPoll>(CURLM_BAD_HANDLE, handle, extra, extraCount, timeoutMs, ready);
}

CURLMcode curl_multi_wakeup(CURLM *handle)
{
    return forward<&Libcurl::multiWakeup>(CURLM_BAD_HANDLE, handle);
}

CURLMcode curl_multi_timeout(CURLM *handle, long *milliseconds)
{
    return forward<&Libcurl::multiTimeout>(CURLM_BAD_HANDLE, handle, milliseconds);
}

CURLMsg *curl_multi_info_read(CURLM *handle, int *left)
{
    return forward<&Libcurl::multiInfoRead>(static_cast<CURLMsg *>(nullptr), handle, left);
}

CURLMcode curl_multi_cleanup(CURLM *handle)
{
    return forward<&Libcurl::multiCleanup>(CURLM_BAD_HANDLE, handle);
}
