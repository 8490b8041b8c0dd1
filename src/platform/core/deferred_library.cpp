// Opening a library on first use.
#include "platform/core/deferred_library.h"

#include <dlfcn.h>

namespace pv {

// Opens the library once, on the first lookup, then resolves symbols by name. A failed open is not
// tried again, because call_once counts the lambda's normal return as done; later lookups give
// null and the first error text stays.
void* DeferredLibrary::Find(const char* symbol) {
    std::call_once(once_, [this] {
        void* h = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        std::lock_guard<std::mutex> lock(mutex_);
        handle_ = h;
        if (!h) {
            const char* why = dlerror();
            error_ = why ? why : std::string("cannot open ") + soname_;
        }
    });
    std::lock_guard<std::mutex> lock(mutex_);
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address) error_ = std::string(soname_) + ": no symbol " + symbol;
    return address;
}

std::string DeferredLibrary::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

}  // namespace pv
