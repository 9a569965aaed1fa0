// A system library opened by its file name the first time a feature needs it, and kept open for
// the rest of the process: a library linked into the program is mapped, relocated and initialised
// before the program's first line runs, even when the feature that needs it is never used.
#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace vorlane::platform {

// Any thread.
class SystemLibrary final {
public:
    // `fileName` is the library's versioned name as the loader finds it ("libfoo.so.1").
    explicit SystemLibrary(std::string fileName) : fileName_(std::move(fileName)) {}
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // The address of the function the library exports by that name, or null when the library
    // cannot be opened or has no such symbol. The first call opens the library.
    void* symbol(const char* name);
    // As symbol(), but a library or function that is not there throws std::runtime_error naming
    // which, so that no caller goes on to call a null function.
    void* required(const char* name);
    template <class Function> Function* function(const char* name) {
        return reinterpret_cast<Function*>(required(name));
    }
    // Opens the library if no call did yet: whether it is there.
    bool available();
    const std::string& fileName() const { return fileName_; }
    // Why the library could not be opened, once a call tried; empty otherwise.
    const std::string& failure();

private:
    void open();

    std::string fileName_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string failure_;
};

} // namespace vorlane::platform
