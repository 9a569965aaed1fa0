// Carries an application verb out against the running application with a bundle identifier:
// hide and show (on X11 the workspace iconifies the windows and remembers them), hide the
// others, reveal the application's own entry in the file manager, bring every window forward,
// quit (its windows are asked to close) and force quit.
#pragma once

#include "Hosting/Focus/HideOthersFilter.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create(): a verb in flight holds it.
class ApplicationVerbBehavior final : public std::enable_shared_from_this<ApplicationVerbBehavior> {
public:
    // `selfPID`: this program's own process, which Hide Others never hides.
    static std::shared_ptr<ApplicationVerbBehavior>
    create(std::shared_ptr<platform::Workspace> workspace,
           std::shared_ptr<platform::Accessibility> accessibility,
           std::shared_ptr<DocumentWorkspace> documents, std::int32_t selfPID);

    // Running when the workspace lists an application with the identifier; hidden is the first
    // one's hidden flag.
    ApplicationVerbsMenu::ApplicationState state(const std::string& bundleID) const;
    // Acts on the first running application with the identifier; with none, does nothing and
    // answers true. False only for a Force Quit the system refused.
    platform::Task<bool> perform(ApplicationVerb verb, std::string bundleID);

    // One candidate per running application, in the workspace's order.
    std::vector<HideOthersCandidate> liveHideOthersCandidates() const;
    // Hides the applications the filter picks, keeping `keeping` and this program; an
    // application that has gone is skipped.
    void hideOthers(std::int32_t keeping, const std::vector<HideOthersCandidate>& among);
    // The planted fault of that rule: the kept application is hidden with the others.
    static constexpr std::string_view hideOthersHidesKeptFault =
        "hide-others-hides-the-clicked-application";

private:
    ApplicationVerbBehavior(std::shared_ptr<platform::Workspace> workspace,
                            std::shared_ptr<platform::Accessibility> accessibility,
                            std::shared_ptr<DocumentWorkspace> documents, std::int32_t selfPID);

    std::optional<platform::RunningApplication> firstRunning(const std::string& bundleID) const;
    void showAllWindows(std::int32_t pid);
    static platform::Task<bool> reveal(std::shared_ptr<DocumentWorkspace> documents,
                                       std::string bundleID);

    std::shared_ptr<platform::Workspace> workspace_;
    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<DocumentWorkspace> documents_;
    std::int32_t selfPID_;
    bool timeoutSet_ = false;
};

} // namespace vorlane
