// dlopen/dlsym/dlclose behind a small owner.
#include "Platform/Loading/DynamicImage.h"

#include "Platform/Logging/DebugLog.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>
#include <vector>

namespace vorlane::platform {

// Opens dynamic libraries at run time and owns the loader's handle. openModule tries the
// candidates from modulePlaces in order, opening each through the path form of open and asking
// symbol for the entry; a candidate that fails leaves its reason and the next is tried. The
// sealed-copy form uses the same path form, then keeps the copy in a list shared by the process.
// The destructor goes through close, which gives the handle up once.
std::vector<std::filesystem::path> DynamicImage::modulePlaces(const std::string& fileName,
                                                              const char* builtAt) {
    std::vector<std::filesystem::path> places;
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        places.push_back(program.parent_path() / fileName);
    }
    if (builtAt != nullptr) {
        places.emplace_back(builtAt);
    }
    return places;
}

DynamicImage::Module DynamicImage::openModule(const std::string& fileName, const char* builtAt,
                                              const std::string& entryName) {
    Module opened;
    // Stands only when there was no place to try; otherwise each failing candidate overwrites it,
    // so the caller learns of the last one.
    opened.why = "no place to look for it";
    for (const auto& candidate : modulePlaces(fileName, builtAt)) {
        std::error_code failed;
        if (!std::filesystem::exists(candidate, failed)) {
            opened.why = candidate.string() + " is not there";
            continue;
        }
        auto image = open(candidate, Binding::nowLocalResident);
        if (!image) {
            opened.why = candidate.string() + " could not be opened";
            continue;
        }
        void* entry = image->symbol(entryName);
        if (entry == nullptr) {
            opened.why = candidate.string() + " has no entry";
            continue;
        }
        opened.image = std::move(image);
        opened.entry = entry;
        opened.why.clear();
        return opened;
    }
    return opened;
}

std::unique_ptr<DynamicImage> DynamicImage::open(const std::filesystem::path& path,
                                                 Binding binding) {
    int mode = RTLD_NOW;
    switch (binding) {
    case Binding::nowGlobal:
        mode |= RTLD_GLOBAL;
        break;
    case Binding::nowLocal:
        mode |= RTLD_LOCAL;
        break;
    case Binding::nowLocalResident:
        mode |= RTLD_LOCAL | RTLD_NODELETE;
        break;
    }
    void* handle = ::dlopen(path.c_str(), mode);
    if (handle == nullptr) {
        // Reading dlerror also clears it, so the reason is fetched once, before another loader
        // call can replace it.
        const char* reason = ::dlerror();
        debugLog([&] {
            return "could not open image " + path.string() + ": " + (reason ? reason : "unknown");
        });
        return nullptr;
    }
    return std::unique_ptr<DynamicImage>(new DynamicImage(handle));
}

std::unique_ptr<DynamicImage> DynamicImage::open(std::shared_ptr<const SealedImage> copy) {
    if (!copy) {
        return nullptr;
    }
    auto image = open(copy->loadablePath(), Binding::nowLocalResident);
    // Only a copy that opened is kept. Holding it keeps its descriptor open, so the number in its
    // loadable path cannot pass to a later copy.
    if (image) {
        static std::mutex lock;
        static std::vector<std::shared_ptr<const SealedImage>> residents;
        const std::lock_guard held(lock);
        residents.push_back(std::move(copy));
    }
    return image;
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
    // Cleared before dlclose, since unloading can run the image's own code; if that leads back
    // here, the handle is already null and is not closed twice.
    void* handle = handle_;
    handle_ = nullptr;
    ::dlclose(handle);
}

} // namespace vorlane::platform
