// What the inspection and driving seam reads of one bar, beyond the coordinator ports the
// controller offers, and only it (seam::readoutOf; a check gets the seam's values of it): the
// screen it lays itself out on, the stores a check seeds its arrangement into, the registries the
// settings window is built from, the services the bar was given and two states of the controller's
// own that no coordinator holds. A reading taken at one moment: the pointers are the bar's own
// objects, the values what they were then.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

class BadgeKindUnionRegistry;
class CommandRegistryHost;
class DeclaredSettingsPaneRegistry;
class ExtensionLoader;
class FocusBehavior;
class MembershipStore;
class RenderOverrideStore;
class ResolutionHost;
class UserGroupStore;

namespace platform {
class Executor;
class UserDefaults;
} // namespace platform

namespace input {
class VerbInvoking;
} // namespace input

struct BarReadout {
    ScreenMetrics screen;
    // The resolution host, whose overrides are the placement overrides a check seeds.
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<UserGroupStore> userGroupStore;
    // The membership overrides the preset coordinator saves, and the look edits the bar saves
    // with its state.
    std::shared_ptr<MembershipStore> membership;
    std::shared_ptr<RenderOverrideStore> renderOverrides;
    std::shared_ptr<DeclaredSettingsPaneRegistry> paneRegistry;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::shared_ptr<CommandRegistryHost> commands;
    // What carries out the bar's item verbs, as a menu row or a click does.
    std::shared_ptr<input::VerbInvoking> verbs;
    // What Focus mode shows, hides and resizes through; null on a bar without it.
    std::shared_ptr<FocusBehavior> focusBehavior;
    // The standard user defaults the bar was given; null without them.
    std::shared_ptr<platform::UserDefaults> defaults;
    // The settings window's destinations as the preset coordinator reads them; empty when the
    // bar was given no reader.
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations;
    // A gesture is still waiting out the settle that makes its burst one step.
    bool gestureSettlePending = false;
    // The key monitor outside the program's own windows (its claims or its global monitor) is
    // installed.
    bool keymapMonitorInstalled = false;
    // What the loader holds of each extension, and whether windows are grouped by application
    // (the grouped half of the window source pair is the one picked).
    std::shared_ptr<const ExtensionLoader> loader;
    bool groupedActive = false;
    // The executor the bar runs its turns on; null when it was given none.
    platform::Executor* executor = nullptr;
};

} // namespace vorlane
