// Files opened on the simulated desktop.
#include "Vorlane/Shell/SimulatedFileOpening.h"

#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Types/ContentTypes.h"

#include <filesystem>
#include <utility>

namespace vorlane::shell {

namespace {

std::optional<std::int32_t> runningInstance(const platform::SimulatedDesktop& desktop,
                                            const std::string& applicationID) {
    for (const auto& application : desktop.runningApplications()) {
        if (application.bundleID == applicationID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string>
simulatedOpenerOf(const platform::SimulatedApplicationDirectory& directory,
                  const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) {
        return std::nullopt;
    }
    extension.erase(0, 1);
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    if (!data) {
        return std::nullopt;
    }
    const auto type = table.typeForFilenameExtension(extension, *data);
    const auto mime = type ? type->preferredMIMEType() : std::nullopt;
    if (!mime) {
        return std::nullopt;
    }
    const auto applications = directory.applicationsForContentType(*mime);
    if (applications.empty()) {
        return std::nullopt;
    }
    return applications.front();
}

platform::Task<std::optional<bool>>
openInSimulatedDesktop(std::weak_ptr<platform::SimulatedDesktop> desktop,
                       std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                       std::string uri, platform::Executor* executor) {
    platform::assertMainThread("openInSimulatedDesktop");
    const auto path = platform::pathOfFileURI(uri);
    const auto held = desktop.lock();
    if (!path || !held || !directory) {
        co_return std::nullopt;
    }
    const auto application = simulatedOpenerOf(*directory, *path);
    if (!application) {
        co_return std::nullopt;
    }
    if (const auto pid = runningInstance(*held, *application)) {
        co_return held->openDocument(*pid, *path).has_value();
    }
    const auto launched = directory->launch(*application);
    if (!launched.started || !launched.pid) {
        co_return false;
    }
    const auto pid = static_cast<std::int32_t>(*launched.pid);
    const auto deadline = executor->now() + simulatedOpenDeadline;
    for (;;) {
        const auto running = desktop.lock();
        if (!running) {
            co_return false;
        }
        if (running->runningApplication(pid)) {
            co_return running->openDocument(pid, *path).has_value();
        }
        if (executor->now() >= deadline) {
            co_return false;
        }
        co_await platform::sleepFor(*executor, simulatedOpenPoll);
    }
}

ChainedDesktopOpener::ChainedDesktopOpener(First first, std::unique_ptr<DesktopOpener> fallback)
    : first_(std::move(first)), fallback_(std::move(fallback)) {}

platform::Task<bool> ChainedDesktopOpener::openURI(std::string uri) {
    return open(first_, fallback_.get(), std::move(uri));
}

platform::Task<bool> ChainedDesktopOpener::open(First first, DesktopOpener* fallback,
                                                std::string uri) {
    if (first) {
        const std::optional<bool> opened = co_await first(uri);
        if (opened) {
            co_return *opened;
        }
    }
    if (!fallback) {
        co_return false;
    }
    const bool handed = co_await fallback->openURI(std::move(uri));
    co_return handed;
}

} // namespace vorlane::shell
