// What the bar controller is given to build one bar: the live services as interfaces (windows,
// Spaces, applications, files, the trash, volumes, badges and monitors), the stores whose life is
// the host's, and one factory per coordinator and surface. The program passes the live ones;
// tests and probe launches pass doubles.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Surface/GrantGateway.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Extensions/ExtensionScanning.h"
#include "Hosting/Extensions/HostServiceCatalog.h"
#include "Hosting/Extensions/RunnerExtensionHost.h"
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Sources/Applications/LaunchingStateStore.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Decorations/BrowserProfile.h"
#include "Sources/Decorations/NotificationBadgeService.h"
#include "Sources/Decorations/UnresponsivenessService.h"
#include "Sources/Files/DocumentService.h"
#include "Sources/Files/FolderService.h"
#include "Sources/Files/LinkService.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Volumes/VolumeService.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Controller/BuiltInCandidates.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Controller/InputRouterSlot.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {
class OpenPanelPresenter;
} // namespace vorlane::platform

namespace vorlane {

class BarController;
class ExtensionLoader;
class PresetPanels;
class TrustClassifier;
struct MadeCoordinators;
class DigestAwareConsentStore;

namespace input {
class VerbRouter;
class FocusRouter;
} // namespace input

// Never null once handed to the controller, but for the two monitor switches, which may be
// empty, the two services of the item verbs and the hotkeys.
struct BarControllerServices {
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<SpaceService> spaces;
    std::shared_ptr<AppService> apps;
    std::shared_ptr<const GrantPreflightReading> grants;
    std::shared_ptr<LinkService> links;
    std::shared_ptr<TrashService> trash;
    std::shared_ptr<DocumentService> documents;
    std::shared_ptr<FolderService> folders;
    std::shared_ptr<VolumeService> volumes;
    // Ejects a volume; the controller names the volume in what a refusal reports.
    std::shared_ptr<VolumeEjecter> volumeEjecter;
    std::shared_ptr<NotificationBadgeService> notificationBadges;
    std::shared_ptr<BrowserProfileService> browserProfiles;
    std::shared_ptr<UnresponsivenessService> unresponsiveness;
    // What the item verbs run on beside the windows and the trash: the application commands
    // (null: an application verb counts as done without acting) and the file manager that shows
    // a document or folder (null: nothing is shown).
    std::shared_ptr<ApplicationVerbBehavior> applicationVerbs;
    std::shared_ptr<DocumentWorkspace> fileWorkspace;
    // The panel the user chooses an application in for "Open With…" (null, or no file
    // workspace: the verb does nothing).
    std::shared_ptr<platform::OpenPanelPresenter> openPanels;
    // The alerts and panels of the preset commands (null: saving and loading a preset file do
    // nothing), and the settings window's destinations now, which make the parts of a shared
    // file (absent: no part).
    std::shared_ptr<PresetPanels> presetPanels;
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations;
    std::function<void()> startUnresponsivenessMonitor;
    std::function<void()> stopUnresponsivenessMonitor;
    // The standard user defaults: extension state, consent, quarantine, keyboard access.
    std::shared_ptr<platform::UserDefaults> defaults;
    // Reads code signatures of extension images.
    std::shared_ptr<const SignatureReader> signatureReader;
    std::filesystem::path extensionsDirectory;
    // Starts the runner processes of extensions that may not run inside the bar, which reach
    // the host services of the catalog and report a lost runner through the callback; absent:
    // such extensions are only listed.
    std::function<RunnerProcesses(std::shared_ptr<HostServiceCatalog>,
                                  std::function<void(const std::string&)> runnerLost)>
        runnerProcesses;
    // The retained versions; the support folder's when absent.
    std::shared_ptr<HistoryStore> history;
    // Where the keymap claims its combinations desktop-wide; without it a global monitor
    // watches for them.
    std::shared_ptr<platform::GlobalHotkeys> hotkeys;
    // Focus mode's hiding and resizing, over the workspace it reads; without both Focus mode
    // does nothing.
    std::shared_ptr<FocusBehavior> focusBehavior;
    std::shared_ptr<platform::Workspace> workspace;
    platform::Executor* executor = nullptr;
};

// The stores built once for the host's life.
struct HostLifetimeServices {
    std::shared_ptr<MembershipStore> membershipStore;
    std::shared_ptr<RenderOverrideStore> renderOverrideStore;
    std::shared_ptr<ItemPreferenceStore> itemPreferenceStore;
    std::shared_ptr<ExistenceOracle> existenceOracle;
    std::shared_ptr<UserGroupStore> userGroupStore;
    std::shared_ptr<BarStateStore> stateStore;
    // The state read at launch, when there was one.
    std::optional<BarState> restoredState;
};

// What the extension scanner is built from.
struct ScannerInputs {
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<const TrustClassifier> classifier;
    std::shared_ptr<DigestAwareConsentStore> consentStore;
    std::shared_ptr<platform::UserDefaults> defaults;
    std::filesystem::path directory;
    std::shared_ptr<const SignatureReader> signatureReader;
    // Where images that may not run inside the bar go; null: they are only listed.
    std::shared_ptr<RunnerHosting> runners;
};

// What the chrome coordinator's maker is handed.
struct ChromeParts {
    // The bar itself, held weakly.
    std::weak_ptr<ChromeBarControl> bar;
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<PanelSubstrate> substrate;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeStrategyRegistry> chrome;
    std::shared_ptr<SpaceService> spaces;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
};

// What the input coordinator's maker is handed: the parts the input router reads, and the verb
// router its clicks, keys and menu rows end in.
struct InputParts {
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<PanelSubstrate> substrate;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<UserGroupStore> userGroups;
    std::shared_ptr<MembershipStore> membership;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<InputBindingUnionRegistry> bindings;
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings;
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings;
    std::shared_ptr<CommandRegistryHost> commands;
    std::shared_ptr<WindowService> windows;
    // The bar's one verb router, its handler slots bound once every coordinator exists.
    std::shared_ptr<input::VerbRouter> verbs;
    // Where background scrolls step among the bar's items.
    std::shared_ptr<input::FocusRouter> focusRouter;
    std::shared_ptr<platform::UserDefaults> defaults;
    // The bar itself, held weakly.
    std::weak_ptr<InputBarControl> bar;
    // The items' look overrides, which the item menu's Customize Item window edits.
    std::shared_ptr<RenderOverrideStore> renderOverrides;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
    // Where the maker leaves the router it makes (the controller's own record; may be null).
    std::shared_ptr<InputRouterSlot> routerSlot;
};

// What the settings coordinator's maker is handed.
struct SettingsParts {
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<SectionRegistering> sections;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<UserGroupStore> userGroups;
    std::shared_ptr<CommandRegistryHost> commands;
    // The names of the extensions that provide sections, by section, as the controller keeps them.
    std::shared_ptr<const std::map<std::string, std::string>> sectionProviderNames;
    // The bar itself, held weakly.
    std::weak_ptr<SettingsBarControl> bar;
    // The material realizers and the panel whose background surface the coordinator installs.
    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials;
    std::shared_ptr<PanelSubstrate> substrate;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
};

// What the preset coordinator's maker is handed.
struct PresetParts {
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<MembershipStore> membership;
    std::shared_ptr<RenderOverrideStore> renderOverrides;
    std::shared_ptr<ItemPreferenceStore> itemPreferences;
    std::shared_ptr<UserGroupStore> userGroups;
    // Null when the host keeps no bar state.
    std::shared_ptr<BarStateStore> stateStore;
    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<platform::UserDefaults> defaults;
    std::shared_ptr<ChromeStrategyRegistry> chrome;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::shared_ptr<CommandRegistryHost> commands;
    // The bar itself, held weakly.
    std::weak_ptr<PresetBarControl> bar;
    // What the preset commands show, and the settings window's destinations they offer.
    std::shared_ptr<PresetPanels> panels;
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
};

// What the render coordinator's maker is handed: what the render pass reads, and what its host
// answers from.
struct RenderParts {
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<PanelSubstrate> substrate;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeStrategyRegistry> chrome;
    std::shared_ptr<RenderOverrideStore> renderOverrides;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::shared_ptr<InputBindingUnionRegistry> bindings;
    std::shared_ptr<UserGroupStore> userGroups;
    std::shared_ptr<CompactionStrategyRegistry> compaction;
    std::shared_ptr<WindowService> windows;
    // The input coordinator, made before it: the render pass asks it about drags and draws into
    // its drop target from the start.
    std::shared_ptr<InputRouting> input;
    // The bar itself, held weakly.
    std::weak_ptr<RenderBarControl> bar;
    // The chrome coordinator, made before it, whose coordinator the render pass reads as it is
    // made.
    std::shared_ptr<ChromeCoordinating> chromeCoordinator;
    // The background scroll position, which each pass starts over.
    std::shared_ptr<input::FocusRouter> focusRouter;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
    // Where the input maker leaves the router it makes, for the render pass's drag port (the
    // controller's own record; may be null: no router is found).
    std::shared_ptr<const InputRouterSlot> routerSlot;
};

// What the tower coordinator's maker is handed: what the tower reads of the bar's stores and
// registries, and the verb router its cells end in.
struct TowerParts {
    std::shared_ptr<const BarShape> shape;
    std::shared_ptr<PanelSubstrate> substrate;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<ExpansionStrategyRegistry> expansion;
    std::shared_ptr<RenderOverrideStore> renderOverrides;
    std::shared_ptr<const GrantPreflightReading> grants;
    std::shared_ptr<WindowPreviewRealizerUnionRegistry> previews;
    std::shared_ptr<input::VerbRouter> verbs;
    std::shared_ptr<WindowService> windows;
    // The bar itself, held weakly: the items as it resolves them.
    std::weak_ptr<InputBarControl> bar;
    // Where a program maker files the coordinator it made (MadeCoordinators.h).
    std::shared_ptr<MadeCoordinators> made;
};

// What each coordinator asks of the bar, a port object of its own over the controller that the
// program's wiring makes and the controller owns (the towers share the input coordinator's). The
// controller hands each maker its port held weakly, as part of the controller, so the port goes
// when the controller does.
struct BarControlPorts {
    std::shared_ptr<InputBarControl> input;
    std::shared_ptr<ChromeBarControl> chrome;
    std::shared_ptr<SettingsBarControl> settings;
    std::shared_ptr<PresetBarControl> preset;
    std::shared_ptr<RenderBarControl> render;
};

// One maker per coordinator and surface. A coordinator maker is handed only what its coordinator
// needs as it is made, every one built by then, its port of the bar among them; the coordinators
// it calls later come in its links, one record per coordinator naming only those, which the
// controller hands each coordinator in one step once all six exist (`link`, ControllerPorts.h).
struct BarControllerFactories {
    std::function<HostLifetimeServices(const std::shared_ptr<SpaceService>&)> hostLifetime;
    std::function<std::shared_ptr<PanelSubstrate>(DockEdge, const ScreenMetrics&)> substrate;
    std::function<std::shared_ptr<SectionRegistering>()> sections;
    std::function<std::shared_ptr<BuiltInCandidates>()> candidates;
    std::function<std::shared_ptr<ExtensionScanning>(const ScannerInputs&)> scanner;
    // The bar's ports over the controller being built; each answers for it while it lives.
    std::function<BarControlPorts(BarController&)> barPorts;
    std::function<std::shared_ptr<ChromeCoordinating>(const ChromeParts&)> chrome;
    std::function<std::shared_ptr<TowerCoordinating>(const TowerParts&)> tower;
    std::function<std::shared_ptr<InputRouting>(const InputParts&)> inputRouter;
    std::function<std::shared_ptr<SettingsCoordinating>(const SettingsParts&)> settings;
    std::function<std::shared_ptr<PresetCoordinating>(const PresetParts&)> preset;
    std::function<std::shared_ptr<RenderCoordinating>(const RenderParts&)> render;
};

} // namespace vorlane
