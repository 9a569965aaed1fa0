// What the preset coordinator reaches of the bar it serves, as one port: the live state it reads
// into a snapshot and the steps an apply takes on the chrome, the towers, the settings
// coordinator and the render pass. The program answers it over the bar controller and its
// coordinators; tests pass a recording double.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeOverride.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Settings/SettingsMutation.h"
#include "Platform/Scheduling/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Every call does nothing, or answers its fallback, once the bar is gone.
class PresetHost {
public:
    virtual ~PresetHost() = default;

    // Whether the bar is still there to be applied to.
    virtual bool isPresent() const = 0;

    // Live state.
    virtual bool groupedActive() const = 0;
    // The chrome the active chrome strategy draws; none before one is active.
    virtual std::optional<ChromeConfig> chromeConfig() const = 0;
    virtual std::vector<BadgeKindDescriptor> badgeKinds() const = 0;
    virtual bool isDragActive() const = 0;
    // What this launch's environment asks of the chrome and of grouping.
    virtual ChromeOverride launchChromeOverride() const = 0;
    virtual std::optional<bool> launchGroupedChoice() const = 0;

    // The settings coordinator's parts an apply writes and reads through.
    virtual void mergeIntoBag(const std::string& extensionID, const std::string& key,
                              SettingsValue value) = 0;
    virtual SectionModel assembleSections() const = 0;
    virtual void restoreSectionOrder(const std::vector<std::string>& order) = 0;
    virtual CodableColor configuredSolidColor() const = 0;
    virtual void reloadSourceExtensions() = 0;
    virtual void applyBarMaterial() = 0;
    // Closes the open undo window into a step of its own.
    virtual void settleOpenUndoStep() = 0;
    // Puts a whole step on the settings undo stack and tells the step controls.
    virtual void recordStep(SettingsCommand command) = 0;
    // Takes the bar state the next bar gesture is measured against again.
    virtual void recaptureGestureBaseline() = 0;

    // The towers, the chrome and the render pass.
    virtual void dismissTower() = 0;
    virtual void installPointerMoveMonitors() = 0;
    virtual void loadChromeExtension() = 0;
    virtual void applyChrome() = 0;
    virtual void applyPresence() = 0;
    // Tells whoever follows the bar's frame (the screen-space reserve) that the chrome changed.
    virtual void chromeDidChange() = 0;
    // Installs the keyboard-command monitor again, so the key combinations of the configuration
    // just applied are the ones it answers.
    virtual void reinstallKeymapMonitor() = 0;
    // Lets focus mode take in its settings again.
    virtual void applyFocusLive() = 0;
    virtual platform::Task<bool> refresh() = 0;
    // Gives the item views that show an active indicator the band the settings now describe;
    // the refresh leaves that to the views it rebuilds, and a drag skips the refresh.
    virtual void relayoutActiveIndicators() = 0;
};

} // namespace vorlane
