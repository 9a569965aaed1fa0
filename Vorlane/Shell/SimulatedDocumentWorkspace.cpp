// The simulated desktop's document workspace.
#include "Vorlane/Shell/SimulatedDocumentWorkspace.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Types/ContentTypes.h"
#include "Sources/Files/FileUrl.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace vorlane::shell {

namespace {

// The first running instance of the application; none when none runs.
std::optional<std::int32_t> runningInstance(const platform::SimulatedDesktop& desktop,
                                            const std::string& applicationID) {
    for (const auto& application : desktop.runningApplications()) {
        // An application without a bundle ID is passed over and never matches. With several
        // instances running, the first in the desktop's order is taken.
        if (application.bundleID && *application.bundleID == applicationID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

// Wraps an answer already worked out, so that applicationURL can stay a plain function whose
// thread check and lookup run during the call itself. The URL is taken by value, so it lives in
// the coroutine's own frame.
platform::Task<std::optional<std::string>> answerURL(std::optional<std::string> url) {
    co_return url;
}

platform::Task<bool> answerFalse() {
    co_return false;
}

} // namespace

std::vector<std::string>
simulatedApplicationsForFile(const platform::SimulatedApplicationDirectory& directory,
                             const std::string& path) {
    // The extension keeps its dot and is only the last one: "notes.txt" gives ".txt" and
    // "a.tar.gz" gives ".gz".
    const auto extension = std::filesystem::path(path).extension().string();
    // Fewer than two characters means no extension ("README", ".profile") or a lone dot
    // ("notes."), so there is nothing to look up.
    if (extension.size() < 2) {
        return {};
    }
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    // substr(1) drops the dot, ".txt" becoming "txt". Without the base data type in the table, no
    // type is found and the list stays empty.
    const auto type =
        data ? table.typeForFilenameExtension(extension.substr(1), *data) : std::nullopt;
    std::vector<std::string> applications;
    if (!type) {
        return applications;
    }
    // The order matters: applications for the type's first MIME type come first, and
    // simulatedOpenerOf takes the front of the list.
    for (const auto& mime : type->mimeTypes()) {
        for (auto& id : directory.applicationsForContentType(mime)) {
            // An application that takes two of the type's MIME types is listed once, at its
            // earlier place.
            if (std::find(applications.begin(), applications.end(), id) == applications.end()) {
                applications.push_back(std::move(id));
            }
        }
    }
    return applications;
}

platform::Task<bool>
openInSimulatedApplication(std::weak_ptr<platform::SimulatedDesktop> weak,
                           std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                           platform::Executor* executor, std::string documentPath,
                           std::string applicationID) {
    std::optional<std::int32_t> pid;
    {
        // The strong reference ends with this block, so this coroutine does not itself keep the
        // desktop alive while it sleeps below.
        const auto desktop = weak.lock();
        if (!desktop) {
            co_return false;
        }
        pid = runningInstance(*desktop, applicationID);
    }
    if (!pid) {
        const auto launched = directory->launch(applicationID);
        if (!launched.started || !launched.pid) {
            co_return false;
        }
        const auto started = static_cast<std::int32_t>(*launched.pid);
        // The wait is counted from after the launch call: 10 seconds in steps of 50 milliseconds,
        // so about 200 looks at most.
        const auto deadline = executor->now() + SimulatedDocumentWorkspace::launchDeadline;
        for (;;) {
            // Locked afresh on each round, since the desktop may go away during the sleep.
            const auto desktop = weak.lock();
            if (!desktop) {
                co_return false;
            }
            // Looked for before the deadline is checked, so an instance that is up at once costs
            // no sleep, and one that appears during the last sleep still counts.
            if (desktop->runningApplication(started)) {
                pid = started;
                break;
            }
            if (executor->now() >= deadline) {
                co_return false;
            }
            co_await platform::sleepFor(*executor, SimulatedDocumentWorkspace::launchPoll);
        }
    }
    const auto desktop = weak.lock();
    // A refused document ends here without bringing the application forward; an instance launched
    // above is left running.
    if (!desktop || !desktop->openDocument(*pid, documentPath)) {
        co_return false;
    }
    desktop->activateApplication(*pid);
    co_return true;
}

SimulatedDocumentWorkspace::SimulatedDocumentWorkspace(
    std::weak_ptr<platform::SimulatedDesktop> desktop,
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory, RevealInFiles reveal,
    platform::Executor& executor)
    : desktop_(std::move(desktop)), directory_(std::move(directory)), reveal_(std::move(reveal)),
      executor_(&executor) {
    // The other methods use the directory without checking it, so null is refused here. An expired
    // desktop or an empty reveal function is allowed and handled where it is used.
    if (!directory_) {
        throw std::invalid_argument("the simulated document workspace needs its applications");
    }
}

platform::Task<std::optional<std::string>>
SimulatedDocumentWorkspace::applicationURL(std::string bundleID) {
    platform::assertMainThread("SimulatedDocumentWorkspace.applicationURL");
    const auto entry = directory_->lookup(bundleID);
    std::optional<std::string> url;
    // Only an absolute location becomes a file URL; an unknown application, or an empty or
    // relative location, gives none.
    if (entry && !entry->location.empty() && entry->location.front() == '/') {
        url = FileUrl::fromPath(entry->location);
    }
    return answerURL(std::move(url));
}

platform::Task<bool> SimulatedDocumentWorkspace::open(std::string documentURL,
                                                      std::string applicationURL) {
    platform::assertMainThread("SimulatedDocumentWorkspace.open");
    const auto document = FileUrl::path(documentURL);
    const auto entryPath = FileUrl::path(applicationURL);
    if (!document || !entryPath) {
        return answerFalse();
    }
    // The stage puts each installed application's entry at "<folder>/<id>.desktop".
    const auto applicationID = std::filesystem::path(*entryPath).stem().string();
    // The name alone is not enough: "/other/editor.desktop" also yields "editor", but is refused
    // if that application's entry is at "/apps/editor.desktop".
    const auto entry = directory_->lookup(applicationID);
    if (!entry || entry->location != *entryPath) {
        return answerFalse();
    }
    // The coroutine gets its own copies of these values, so it does not refer back to this
    // workspace; the executor, passed as a pointer, must outlive the task.
    return openInSimulatedApplication(desktop_, directory_, executor_, *document, applicationID);
}

void SimulatedDocumentWorkspace::reveal(std::string fileURL) {
    const auto path = FileUrl::path(fileURL);
    if (path && reveal_) {
        (void)reveal_({*path});
    }
}

} // namespace vorlane::shell
