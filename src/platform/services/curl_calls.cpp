// The libcurl functions remote configuration calls, forwarded to the library opened on the first call (see
// platform/core/deferred_library.h): a run that fetches nothing never loads curl and its TLS and
// authentication libraries. Without the library no HTTP client starts and the fetch fails as offline.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/core/deferred_library.h"

#ifndef PV_CURL_SONAME
#define PV_CURL_SONAME "libcurl.so.4"
#endif

namespace {

pv::DeferredLibrary& Curl() {
    static pv::DeferredLibrary lib(PV_CURL_SONAME);
    return lib;
}

}  // namespace

extern "C" {

// The names are in parentheses where curl.h defines them as macros too.
CURLcode(curl_global_init)(long flags) {
    PV_DEFERRED_CALL(Curl(), curl_global_init, CURLE_FAILED_INIT, flags);
}
CURL*(curl_easy_init)(void) {
    PV_DEFERRED_CALL(Curl(), curl_easy_init, nullptr);
}
CURLcode(curl_easy_perform)(CURL* curl) {
    PV_DEFERRED_CALL(Curl(), curl_easy_perform, CURLE_FAILED_INIT, curl);
}
void(curl_easy_cleanup)(CURL* curl) {
    PV_DEFERRED_CALL(Curl(), curl_easy_cleanup, void(), curl);
}
const char*(curl_easy_strerror)(CURLcode code) {
    PV_DEFERRED_CALL(Curl(), curl_easy_strerror, "libcurl is not available", code);
}

// The one argument's type follows from the option's number range, as curl itself reads it.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    static auto* fn = reinterpret_cast<CURLcode (*)(CURL*, CURLoption, ...)>(Curl().Find("curl_easy_setopt"));
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    // curl.h fixes the last named parameter as the enum; its underlying type is int, which varargs pass as
    // is, so the promotion clang warns of does not happen (curl's own definition is the same).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
    va_start(args, option);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        rc = fn(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        rc = fn(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // A function pointer travels through varargs as itself; every one has the same size.
        using Any = void (*)();
        rc = fn(curl, option, va_arg(args, Any));
    } else if (option < CURLOPTTYPE_BLOB) {
        rc = fn(curl, option, va_arg(args, curl_off_t));
    } else {
        rc = fn(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return rc;
}

}  // extern "C"
