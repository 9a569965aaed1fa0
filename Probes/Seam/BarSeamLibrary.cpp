// The Library list's row menu as the settings window builds it, for the inspection and driving
// seam.
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/InputRouterSlot.h"
#include "Vorlane/Controller/MadeCoordinators.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

namespace vorlane::seam {

FrameMotionPolicy::Frames
framesByIdentity(const std::vector<std::pair<std::string, platform::Rect>>& frames) {
    FrameMotionPolicy::Frames keyed;
    for (const auto& [identity, frame] : frames) {
        keyed.insert_or_assign(ItemIdentity{identity}, frame);
    }
    return keyed;
}

std::shared_ptr<BarPanelSubstrate> panelOf(const BarController& bar) {
    const auto& substrate = bar.substrate();
    return substrate ? substrate->barPanel() : nullptr;
}

// The controller's one friend in the seam: everything the seam reads of the controller's own
// members passes through here.
class ControllerAccess {
public:
    static BarReadout readout(const BarController& bar);
    static BarParts parts(const BarController& bar) {
        // A controller that was never built holds no record; it made nothing.
        BarParts parts;
        if (const auto& made = bar.made_) {
            parts.chrome = made->chrome;
            parts.programChrome = made->programChrome;
            parts.tower = made->tower;
            parts.programTower = made->programTower;
            parts.settings = made->settings;
            parts.programSettings = made->programSettings;
            parts.preset = made->preset;
        }
        return parts;
    }
    static std::shared_ptr<RenderPassParts> render(const BarController& bar) {
        return bar.made_ ? bar.made_->renderParts.lock() : nullptr;
    }
    static std::shared_ptr<ExtensionLoader> loader(BarController& bar) { return bar.loader_; }
    static std::shared_ptr<input::InputRouterParts> router(const BarController& bar) {
        return bar.inputRouterSlot_ ? bar.inputRouterSlot_->parts.lock() : nullptr;
    }
};

BarReadout ControllerAccess::readout(const BarController& bar) {
    BarReadout reading;
    reading.screen = bar.shape_->screen;
    reading.resolution = bar.resolution_;
    reading.userGroupStore = bar.userGroupStore_;
    reading.membership = bar.membershipStore_;
    reading.renderOverrides = bar.renderOverrideStore_;
    reading.paneRegistry = bar.paneRegistry_;
    reading.badgeKinds = bar.badgeKindRegistry_;
    reading.commands = bar.commands_;
    reading.verbs = bar.verbs_;
    reading.focusBehavior = bar.services_.focusBehavior;
    reading.defaults = bar.services_.defaults;
    reading.settingsDestinations = bar.services_.settingsDestinations;
    reading.gestureSettlePending = bar.gestureHistory_->settlePending();
    reading.keymapMonitorInstalled = bar.shortcuts_->monitorInstalled();
    reading.loader = bar.loader_;
    reading.groupedActive = bar.shape_->groupedActive;
    reading.executor = bar.services_.executor;
    return reading;
}

BarReadout readoutOf(const BarController& bar) {
    return ControllerAccess::readout(bar);
}

BarParts partsOf(const BarController& bar) {
    return ControllerAccess::parts(bar);
}

std::shared_ptr<RenderPassParts> renderOf(const BarController& bar) {
    return ControllerAccess::render(bar);
}

std::shared_ptr<input::InputRouterParts> routerOf(const BarController& bar) {
    return ControllerAccess::router(bar);
}

std::shared_ptr<ExtensionLoader> loaderOf(BarController& bar) {
    return ControllerAccess::loader(bar);
}

std::optional<std::vector<SettingsListMenuItem>> libraryRowMenu(const BarController& bar,
                                                                const std::string& hash) {
    platform::assertMainThread("seam.libraryRowMenu");
    // Held weakly, as the settings window's actions hold the bar.
    const std::weak_ptr<SettingsCoordinating> weak = bar.settingsCoordinator();
    SettingsHostActions actions;
    actions.ports.settings = weak;
    auto controls = SettingsListCatalog::controls(AssetLibraryText::listViewKey, actions, {});
    if (!controls || !controls->menuItems) {
        return std::nullopt;
    }
    return controls->menuItems(hash);
}

} // namespace vorlane::seam
