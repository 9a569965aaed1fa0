// The live document workspace over desktop entries.
#include "Hosting/Interaction/DocumentWorkspace.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Sources/Files/FileUrl.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// A free coroutine with parameters taken by value: its frame owns the directory pointer and the
// identifier, so a lookup in flight does not depend on the workspace object still existing. The
// worker is held only as a pointer.
platform::Task<std::optional<std::string>>
lookUp(std::shared_ptr<platform::ApplicationDirectory> applications, platform::Worker* worker,
       std::string bundleID) {
    auto work = [applications, bundleID = std::move(bundleID)]() -> std::optional<std::string> {
        const auto entry = applications->lookup(bundleID);
        // The empty test must come before front(), which is undefined on an empty string. Only an
        // absolute path is turned into a URL; a relative location counts as not found.
        if (!entry || entry->location.empty() || entry->location.front() != '/') {
            return std::nullopt;
        }
        return FileUrl::fromPath(entry->location);
    };
    auto found = co_await platform::runOffMain(*worker, work);
    co_return found;
}

platform::Task<bool> launch(platform::Worker* worker, std::string documentURL,
                            std::string applicationURL) {
    const auto entryPath = FileUrl::path(applicationURL);
    // Both URLs must be file URLs before any work goes to the worker. The application is then
    // launched by its path, while the document is handed over as the URL itself.
    if (!entryPath || !FileUrl::path(documentURL)) {
        co_return false;
    }
    auto work = [path = *entryPath, documentURL = std::move(documentURL)] {
        platform::DesktopEntryLaunchRequest request;
        request.uris = {documentURL};
        // The answer tells whether the launch started, not whether the application could read the
        // document.
        return platform::launchDesktopEntryFile(path, request).started;
    };
    const bool started = co_await platform::runOffMain(*worker, work);
    co_return started;
}

} // namespace

LiveDocumentWorkspace::LiveDocumentWorkspace(
    std::shared_ptr<platform::ApplicationDirectory> applications, platform::Worker& worker,
    RevealInFileManager reveal)
    : applications_(std::move(applications)), worker_(&worker), reveal_(std::move(reveal)) {
    // Checks the members, since the parameters have been moved from by now.
    if (!applications_ || !reveal_) {
        throw std::invalid_argument("the document workspace needs applications and a reveal");
    }
}

platform::Task<std::optional<std::string>>
LiveDocumentWorkspace::applicationURL(std::string bundleID) {
    return lookUp(applications_, worker_, std::move(bundleID));
}

platform::Task<bool> LiveDocumentWorkspace::open(std::string documentURL,
                                                 std::string applicationURL) {
    return launch(worker_, std::move(documentURL), std::move(applicationURL));
}

void LiveDocumentWorkspace::reveal(std::string fileURL) {
    const auto path = FileUrl::path(fileURL);
    if (!path) {
        return;
    }
    // The closure carries its own copies of the callback and the path, so it does not refer to
    // this object. Nobody waits for it, and the file manager's answer is dropped.
    worker_->submit(
        [reveal = reveal_, paths = std::vector<std::string>{*path}] { (void)reveal(paths); });
}

} // namespace vorlane
