// dlopen/dlsym/dlclose behind a small owner.
#include "Platform/Loading/DynamicImage.h"

#include "Platform/Logging/DebugLog.h"

#include <dlfcn.h>

namespace vorlane::platform {

std::unique_ptr<DynamicImage> DynamicImage::open(const std::filesystem::path& path,
                                                 Binding binding) {
    const int mode = RTLD_NOW | (binding == Binding::nowGlobal ? RTLD_GLOBAL : RTLD_LOCAL);
    void* handle = ::dlopen(path.c_str(), mode);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        debugLog("could not open image " + path.string() + ": " + (reason ? reason : "unknown"));
        return nullptr;
    }
    return std::unique_ptr<DynamicImage>(new DynamicImage(handle));
}

DynamicImage::~DynamicImage() {
    close();
}

void* DynamicImage::symbol(const std::string& name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    return ::dlsym(handle_, name.c_str());
}

void DynamicImage::close() {
    if (handle_ == nullptr) {
        return;
    }
    void* handle = handle_;
    handle_ = nullptr;
    ::dlclose(handle);
}

} // namespace vorlane::platform
