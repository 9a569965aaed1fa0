// The desktop's default-handler launch, run on a worker.
#include "Hosting/Files/DesktopOpener.h"

#include "Platform/Files/DesktopHandlers.h"

namespace vorlane {

std::optional<std::string> fileURI(const std::string& absolutePath) {
    return platform::fileURIOfPath(absolutePath);
}

namespace {

platform::Task<bool> openOffMain(platform::Worker* worker, std::string uri) {
    auto launch = [uri = std::move(uri)] { return platform::openWithDefaultHandler(uri); };
    const bool opened = co_await platform::runOffMain(*worker, launch);
    co_return opened;
}

} // namespace

GioDesktopOpener::GioDesktopOpener(platform::Worker& worker) : worker_(&worker) {}

platform::Task<bool> GioDesktopOpener::openURI(std::string uri) {
    return openOffMain(worker_, std::move(uri));
}

} // namespace vorlane
