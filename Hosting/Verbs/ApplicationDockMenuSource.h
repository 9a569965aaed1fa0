// The commands an application offers on its own item menu (on Linux, the actions of its desktop
// entry, standing in for its dock menu), as rows the item menu can show and press. The source
// reads the application's menu bar, finds the application's dock shape for its current version
// in the store, and when there is none has the learner learn it: the learner reads the
// application's own menu rows and maps them by title onto the menu bar. The learned shape is
// stored, so the rows are learned once per application version.
#pragma once

#include "Hosting/Verbs/ApplicationDockShape.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only; the reads run on the worker. The worker and the executor must outlive every
// request in flight.
class ApplicationDockMenuSource final {
public:
    static constexpr std::chrono::milliseconds learningTimeout{1500};

    ApplicationDockMenuSource(std::shared_ptr<ApplicationMenuBarSwitch> menuBar,
                              std::shared_ptr<platform::ApplicationDirectory> applications,
                              std::shared_ptr<platform::Workspace> workspace,
                              platform::Worker& worker, platform::Executor& executor);

    // None when the menu bar was not read, or no stored shape was found and learning failed;
    // otherwise the shape's rows over the menu bar just read (possibly none).
    platform::Task<std::optional<std::vector<ApplicationDockShapedRow>>>
    rows(std::string bundleID, ApplicationDockShapeStore store);
    // The shape of the application's own menu rows over the menu bar; none when they were not
    // read within 1.5 seconds.
    platform::Task<std::optional<ApplicationDockShape>>
    learn(std::string bundleID, std::vector<ApplicationMenuEntry> menuBar,
          std::string applicationVersion);
    // The version of the first running application with the identifier, "unknown" when it
    // cannot be told; read afresh on every call.
    std::string applicationVersion(const std::string& bundleID) const;
    // The reader and presser of menu bars the rows press through.
    const std::shared_ptr<ApplicationMenuBarSwitch>& menuBar() const { return menuBar_; }

    // The synchronous read of an application's own menu rows: its actions as enabled leaves
    // (one without a name is a separator), without the rows of the desktop's own (none on
    // Linux, where no dock adds rows of its own).
    static std::vector<ApplicationMenuEntry>
    readOwnMenuRows(const platform::ApplicationDirectory& applications,
                    const std::string& bundleID);
    // The titles of the rows the desktop adds to every application's menu itself.
    static const std::set<std::string>& desktopOwnTitles();
    // The planted fault of the rows: every one of the application's own rows shows, found on
    // its menu bar or not (one the menu bar lacks shows with no path to press).
    static constexpr std::string_view unmatchedRowsShownFault = "dock-menu-unmatched-rows-shown";

private:
    std::shared_ptr<ApplicationMenuBarSwitch> menuBar_;
    std::shared_ptr<platform::ApplicationDirectory> applications_;
    std::shared_ptr<platform::Workspace> workspace_;
    platform::Worker* worker_;
    platform::Executor* executor_;
};

} // namespace vorlane
