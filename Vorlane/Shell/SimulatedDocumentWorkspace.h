// The document workspace of the simulated desktop: what its staged applications open. A file
// goes to the installed applications whose staged content types take its type; opening a
// document with one hands it to a running instance (launching one when none runs), which shows
// it in a window titled with the file's name, as the fixture editor does live.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
class SimulatedApplicationDirectory;
class SimulatedDesktop;
} // namespace vorlane::platform

namespace vorlane::shell {

// The installed applications of the directory that open the file at `path`, by the type its
// name gives (the built-in table's MIME types matched against the staged content types); empty
// for a name of no known type.
std::vector<std::string>
simulatedApplicationsForFile(const platform::SimulatedApplicationDirectory& directory,
                             const std::string& path);

// Hands the document at `documentPath` to a running instance of the application, or launches one
// and waits for it to come up (SimulatedDocumentWorkspace::launchDeadline, looked for every
// launchPoll), then brings the instance forward: whether a window for the document opened. False
// when the desktop is gone, the launch fails or the instance does not come up in time. Main
// thread.
platform::Task<bool>
openInSimulatedApplication(std::weak_ptr<platform::SimulatedDesktop> desktop,
                           std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                           platform::Executor* executor, std::string documentPath,
                           std::string applicationID);

// Main thread only.
class SimulatedDocumentWorkspace final : public DocumentWorkspace {
public:
    // How long a launched instance has to come up before the open gives up, and how often it
    // is looked for.
    static constexpr platform::Duration launchDeadline = std::chrono::seconds(10);
    static constexpr platform::Duration launchPoll = std::chrono::milliseconds(50);

    using RevealInFiles = std::function<bool(const std::vector<std::string>& paths)>;

    // Throws std::invalid_argument for a null directory.
    SimulatedDocumentWorkspace(std::weak_ptr<platform::SimulatedDesktop> desktop,
                               std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                               RevealInFiles reveal, platform::Executor& executor);

    platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) override;
    // False for a URL that is no file's, an application URL no installed application answers
    // for, a launch that fails or an instance that does not come up in time.
    platform::Task<bool> open(std::string documentURL, std::string applicationURL) override;
    void reveal(std::string fileURL) override;

private:
    std::weak_ptr<platform::SimulatedDesktop> desktop_;
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory_;
    RevealInFiles reveal_;
    platform::Executor* executor_;
};

} // namespace vorlane::shell
