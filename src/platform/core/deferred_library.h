// A shared library opened on its first use instead of at program start.
//
// SDL_mixer and libcurl bring about forty more libraries with them (codecs, synthesisers, sound servers,
// TLS, Kerberos, LDAP); loading and relocating them was most of a headless start, which uses neither. Their
// modules therefore call the libraries through forwarding functions of the same names (audio/mixer_calls.cpp,
// services/curl_calls.cpp) that open the library the first time one of them is called.
#pragma once

#include <mutex>
#include <string>

namespace pv {

class DeferredLibrary {
public:
    explicit DeferredLibrary(const char* soname) : soname_(soname) {}
    // The address of `symbol`, opening the library on the first call; null when the library or the symbol
    // is missing (error() says which). Safe to call from any thread.
    void* Find(const char* symbol);
    std::string error() const;

private:
    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    mutable std::mutex mutex_;
    std::string error_;
};

// Calls `name` of `lib` through a pointer of the declared function's type; `fallback` when it is missing.
#define PV_DEFERRED_CALL(lib, name, fallback, ...)                                  \
    do {                                                                            \
        static auto* fn = reinterpret_cast<decltype(&::name)>((lib).Find(#name));   \
        if (!fn) return fallback;                                                   \
        return fn(__VA_ARGS__);                                                     \
    } while (0)

}  // namespace pv
