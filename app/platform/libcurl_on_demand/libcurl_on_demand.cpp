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
    decltype(curl_easy_cleanup) *easyCleanup = nullptr;
    decltype(curl_slist_append) *slistAppend = nullptr;
    decltype(curl_slist_free_all) *slistFreeAll = nullptr;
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
        resolve(functions.easyCleanup, "curl_easy_cleanup");
        resolve(functions.slistAppend, "curl_slist_append");
        resolve(functions.slistFreeAll, "curl_slist_free_all");
        if (!complete) {
            qWarning().noquote() << "libcurl lacks functions the application needs:" << library.fileName();
            return Libcurl();
        }
        return functions;
    }();
    return loaded;
}

} // namespace

CURLcode curl_global_init(long flags)
{
    const auto real = libcurl().globalInit;
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL *curl_easy_init()
{
    const auto real = libcurl().easyInit;
    return real ? real() : nullptr;
}

// In parentheses: curl.h makes this name a macro too.
CURLcode(curl_easy_setopt)(CURL *handle, CURLoption option, ...)
{
    const auto real = libcurl().easySetopt;
    if (!real)
        return CURLE_FAILED_INIT;
    // The one argument has the type its option's number range stands for.
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(arguments, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(arguments, curl_off_t));
    else
        result = real(handle, option, va_arg(arguments, void *));
    va_end(arguments);
    return result;
}

CURLcode curl_easy_perform(CURL *handle)
{
    const auto real = libcurl().easyPerform;
    return real ? real(handle) : CURLE_FAILED_INIT;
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

void curl_easy_cleanup(CURL *handle)
{
    if (const auto real = libcurl().easyCleanup)
        real(handle);
}

curl_slist *curl_slist_append(curl_slist *list, const char *text)
{
    const auto real = libcurl().slistAppend;
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist *list)
{
    if (const auto real = libcurl().slistFreeAll)
        real(list);
}
