// dlopen on first use; the handle is never closed, since what the library made may outlive any
// one caller.
#include "Platform/Lifetime/SystemLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace vorlane::platform {

void SystemLibrary::open() {
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* error = ::dlerror();
            failure_ = error ? error : fileName_ + " could not be opened";
        }
    });
}

void* SystemLibrary::symbol(const char* name) {
    open();
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

void* SystemLibrary::required(const char* name) {
    if (!available()) {
        throw std::runtime_error(fileName_ + " could not be opened: " + failure_);
    }
    void* found = ::dlsym(handle_, name);
    if (found == nullptr) {
        throw std::runtime_error(fileName_ + " has no " + name);
    }
    return found;
}

bool SystemLibrary::available() {
    open();
    return handle_ != nullptr;
}

const std::string& SystemLibrary::failure() {
    open();
    return failure_;
}

} // namespace vorlane::platform
