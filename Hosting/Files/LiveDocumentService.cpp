// Held documents on the live file system.
#include "Hosting/Files/LiveDocumentService.h"

#include <sys/stat.h>

namespace vorlane {

namespace {

// Answers whether a path exists and passes absolute paths to the desktop opener as file URIs. A
// path with no URI gets this coroutine's false, so callers await a task either way.
platform::Task<bool> refused() {
    co_return false;
}

} // namespace

platform::Task<bool> openPath(DesktopOpener& opener, const std::string& path) {
    auto uri = fileURI(path);
    if (!uri) {
        return refused();
    }
    return opener.openURI(std::move(*uri));
}

LiveDocumentService::LiveDocumentService(DesktopOpener& opener) : opener_(&opener) {}

bool LiveDocumentService::exists(const std::string& path) const {
    struct stat info {};
    // An empty path or a failed stat counts as missing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

platform::Task<bool> LiveDocumentService::open(std::string path) {
    return openPath(*opener_, path);
}

} // namespace vorlane
