// The parts of a bar controller that the probes' fixture bars drive and read: the render pass's
// item views, the input router with its drag session and drop target, the settings store and
// coordinator, the chrome coordinator, the resolution host, the panel and the registries the
// settings window is built from. Only the probe kit uses it; the shell reaches the controller
// through its own ports.
#pragma once

#include "Vorlane/Controller/BarController.h"

#include <memory>
#include <vector>

namespace vorlane {

class BarPanelSubstrate;
class ProgramTowerCoordinator;
class RenderCoordinator;

namespace input {
class InputRouter;
class BarDragDestinationView;
} // namespace input

class BarControllerProbeAccess {
public:
    // The screen the bar lays itself out on.
    static const ScreenMetrics& screen(const BarController& bar) { return bar.shape_->screen; }
    static const std::shared_ptr<ResolutionHost>& resolution(const BarController& bar) {
        return bar.resolution_;
    }
    static const std::shared_ptr<SettingsStore>& settings(const BarController& bar) {
        return bar.settings_;
    }
    static const std::shared_ptr<SettingsCoordinating>&
    settingsCoordinator(const BarController& bar) {
        return bar.settingsCoordinator_;
    }
    // What Focus mode shows, hides and resizes through (null on a bar without it).
    static const std::shared_ptr<FocusBehavior>& focusBehavior(const BarController& bar) {
        return bar.services_.focusBehavior;
    }
    static const std::shared_ptr<ChromeCoordinating>& chromeCoordinator(const BarController& bar) {
        return bar.chromeCoordinator_;
    }
    static const std::shared_ptr<RenderCoordinating>& renderCoordinator(const BarController& bar) {
        return bar.renderCoordinator_;
    }
    static const std::shared_ptr<PanelSubstrate>& substrate(const BarController& bar) {
        return bar.substrate_;
    }
    // The preset coordinator, for the checks of the bar's live configuration.
    static const std::shared_ptr<PresetCoordinating>& presetCoordinator(const BarController& bar) {
        return bar.presetCoordinator_;
    }
    static const std::shared_ptr<UserGroupStore>& userGroupStore(const BarController& bar) {
        return bar.userGroupStore_;
    }
    // Whether a gesture is still waiting out the settle that makes its burst one step.
    static bool gestureSettlePending(const BarController& bar) { return bar.barGestureSettleGate_; }
    // The verb router, for the probes that invoke a verb as a menu row or a click would.
    static const std::shared_ptr<input::VerbRouter>& verbRouter(const BarController& bar) {
        return bar.verbs_;
    }
    // The item of an identity as the bar's tree resolves afresh; none when no item has it.
    static platform::Task<std::optional<SourceItem>> resolvedItem(BarController& bar,
                                                                  ItemIdentity identity) {
        return bar.resolvedSourceItem(std::move(identity));
    }
    // The live item behind an identity, as the input router finds it for a click.
    static platform::Task<std::optional<SourceItem>> liveSourceItem(BarController& bar,
                                                                    ItemIdentity identity) {
        return bar.sourceItem(std::move(identity), std::nullopt);
    }
    static const std::shared_ptr<DeclaredSettingsPaneRegistry>&
    paneRegistry(const BarController& bar) {
        return bar.paneRegistry_;
    }
    static const std::shared_ptr<BadgeKindUnionRegistry>& badgeKinds(const BarController& bar) {
        return bar.badgeKindRegistry_;
    }
    // The command registry, for the checks of the bar's own commands.
    static const std::shared_ptr<CommandRegistryHost>& commands(const BarController& bar) {
        return bar.commands_;
    }
    // The standard user defaults the bar was given (null without them).
    static const std::shared_ptr<platform::UserDefaults>& defaults(const BarController& bar) {
        return bar.services_.defaults;
    }
    // The settings window's destinations as the bar's preset coordinator reads them; none when
    // the bar was given no reader.
    static std::vector<SettingsRenderedDestination> settingsDestinations(const BarController& bar) {
        return bar.services_.settingsDestinations ? bar.services_.settingsDestinations()
                                                  : std::vector<SettingsRenderedDestination>{};
    }
    // The bar's panel; null when its substrate is not the bar panel.
    static std::shared_ptr<BarPanelSubstrate> panel(const BarController& bar);
    // The placement overrides of the bar's resolution host, and the membership overrides the
    // preset coordinator saves: the stores of the arrangement a probe seeds.
    static OverrideStore& overrides(BarController& bar) { return bar.resolution_->overrides(); }
    static MembershipStore& membership(BarController& bar) { return *bar.membershipStore_; }
    // The look edits the bar saves with its state.
    static RenderOverrideStore& renderOverrides(BarController& bar) {
        return *bar.renderOverrideStore_;
    }
    // The program's render coordinator; null when the render maker made another kind.
    static std::shared_ptr<RenderCoordinator> programRender(const BarController& bar);
    // The program's hover towers; null when the tower maker made another kind.
    static std::shared_ptr<ProgramTowerCoordinator> programTower(const BarController& bar);
    // The program's input router; null before the controller became its host, or when the
    // input maker made the idle one.
    static std::shared_ptr<input::InputRouter> programInputRouter(const BarController& bar);
    // The bar's drop target; null without the program's input coordinator.
    static std::shared_ptr<input::BarDragDestinationView> dragDestination(const BarController& bar);
    // The built-in extensions in their fixed order, and the shortcuts feature, for a bar that
    // is never started but whose settings panes must exist.
    static void loadBuiltInExtensions(BarController& bar) { bar.loadBuiltInExtensions(); }
    static void loadShortcutsExtension(BarController& bar) { bar.loadShortcutsExtension(); }
    // Whether the key monitor outside the program's own windows (its claims or its global
    // monitor) is installed.
    static bool keymapMonitorInstalled(const BarController& bar) {
        return !bar.keymapMonitor_.empty();
    }
};

} // namespace vorlane
