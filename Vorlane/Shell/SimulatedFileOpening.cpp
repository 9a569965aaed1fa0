// Files opened on the simulated desktop.
#include "Vorlane/Shell/SimulatedFileOpening.h"

#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Shell/SimulatedDocumentWorkspace.h"

#include <filesystem>
#include <utility>

namespace vorlane::shell {

std::optional<std::string>
simulatedOpenerOf(const platform::SimulatedApplicationDirectory& directory,
                  const std::string& path) {
    const auto applications = simulatedApplicationsForFile(directory, path);
    if (applications.empty()) {
        return std::nullopt;
    }
    // The first match wins, in the order simulatedApplicationsForFile builds: by MIME type, then
    // as the directory lists them.
    return applications.front();
}

platform::Task<std::optional<bool>>
openInSimulatedDesktop(std::weak_ptr<platform::SimulatedDesktop> desktop,
                       std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                       std::string uri, platform::Executor* executor) {
    platform::assertMainThread("openInSimulatedDesktop");
    const auto path = platform::pathOfFileURI(uri);
    // Kept in the coroutine's frame until it finishes, so the desktop stays alive while the open
    // below waits for a launch.
    const auto held = desktop.lock();
    if (!path || !held || !directory) {
        co_return std::nullopt;
    }
    const auto application = simulatedOpenerOf(*directory, *path);
    if (!application) {
        co_return std::nullopt;
    }
    // Once an opener is found the answer is a definite true or false. A launch that fails gives
    // false, not an empty answer, so the URI does not go on to the default handler.
    const bool opened =
        co_await openInSimulatedApplication(desktop, directory, executor, *path, *application);
    co_return opened;
}

ChainedDesktopOpener::ChainedDesktopOpener(First first, std::unique_ptr<DesktopOpener> fallback)
    : first_(std::move(first)), fallback_(std::move(fallback)) {}

platform::Task<bool> ChainedDesktopOpener::openURI(std::string uri) {
    // The fallback goes as a plain pointer, so this opener, which owns it, must outlive the task.
    return open(first_, fallback_.get(), std::move(uri));
}

platform::Task<bool> ChainedDesktopOpener::open(First first, DesktopOpener* fallback,
                                                std::string uri) {
    if (first) {
        const std::optional<bool> opened = co_await first(uri);
        // Any answer ends the chain, false included; only an empty one goes on to the fallback.
        if (opened) {
            co_return *opened;
        }
    }
    if (!fallback) {
        co_return false;
    }
    // The URI is moved only here, at its last use; the first handler was given it unmoved because
    // it may still be needed.
    const bool handed = co_await fallback->openURI(std::move(uri));
    co_return handed;
}

} // namespace vorlane::shell
