// Opening a file on the simulated desktop the way a desktop's default handler would: the first
// installed application that opens the file's type takes it, in an instance that already runs or
// in a new one once that has come up, as a window titled with the file's name. A file of a type
// no installed application opens is left to the caller, so the simulated desktop never starts a
// real program for a document one of its own fixtures can open.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::shell {

// The installed application that opens the file at `path` by its type (from its extension);
// none when the type is unknown or no installed application opens it.
std::optional<std::string>
simulatedOpenerOf(const platform::SimulatedApplicationDirectory& directory,
                  const std::string& path);

// Opens the file URI as above (openInSimulatedApplication): true once a window for it opened,
// false when the launch did not start or its instance did not come up in time; none, doing nothing,
// when the URI names no file or no installed application opens its type. Main thread.
platform::Task<std::optional<bool>>
openInSimulatedDesktop(std::weak_ptr<platform::SimulatedDesktop> desktop,
                       std::shared_ptr<platform::SimulatedApplicationDirectory> directory,
                       std::string uri, platform::Executor* executor);

// The opener of the bar's files: `first` is asked first (empty: never), and a URI it leaves
// (answering none) goes to `fallback`; its true or false is the answer.
class ChainedDesktopOpener final : public DesktopOpener {
public:
    using First = std::function<platform::Task<std::optional<bool>>(std::string uri)>;

    ChainedDesktopOpener(First first, std::unique_ptr<DesktopOpener> fallback);
    platform::Task<bool> openURI(std::string uri) override;

private:
    static platform::Task<bool> open(First first, DesktopOpener* fallback, std::string uri);

    First first_;
    std::unique_ptr<DesktopOpener> fallback_;
};

} // namespace vorlane::shell
