// The stage both shortcut checks run on: a started fixture bar over the drag-probe stand-ins, its
// Settings window open in front and holding the keyboard, the sidebar's outline focused, and a
// folder for the window's pictures.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

struct ShortcutStagePlan {
    std::string_view tag;
    // The fixture desktop's one Space.
    std::string_view spaceID;
    // The evidence folder's variable, and the prefix of the private folder used without it.
    std::string_view folderVariable;
    std::string_view folderPrefix;
    // After the bar starts, and after the window is asked to the front.
    platform::Duration startWait;
    platform::Duration presentWait;
    // Why the check cannot go on when the window never takes the keyboard.
    std::string_view noKeyboard;
};

struct ShortcutSettingsStage {
    std::shared_ptr<BarController> bar;
    std::filesystem::path evidence;

    // Hides the window and stops the bar.
    std::function<void()> stop() const;
    // Ends the check with a failure of `message`, the bar stopped.
    void abort(ProbeReport& report, std::string_view tag, std::string_view message) const;
    // The window's picture as "<name>.png" in the evidence folder, its path reported.
    void snapshot(ProbeReport& report, std::string_view name) const;
};

// None when the check was ended instead (the evidence folder refused, the bar not built, the
// window never holding the keyboard), the report's verdict printed.
platform::Task<std::optional<ShortcutSettingsStage>>
openShortcutSettingsStage(const ProbeRun& probe, ProbeReport& report, ShortcutStagePlan plan);

} // namespace vorlane::probes
