// The bar controller: the composition root of one bar. Built once, it owns every store,
// registry, live service and coordinator of the bar; start brings the bar to life (stores seeded,
// built-in extensions loaded, configuration loaded, monitors installed, first refresh) and stop
// takes it apart in a fixed order. Between the two the shell drives its refreshes.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BarService.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Hosting/Extensions/HostServiceCatalog.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"
#include "Hosting/Trust/DigestAwareConsentStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/LaunchOverrides.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsWindowExtensions.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

namespace input {
class BarShortcuts;
class VerbRouter;
class FocusRouter;
class InputRouter;
} // namespace input
class BarController;
class BarGestureHistory;
class BarKeyboardAccessController;
class BuiltInFeatureLoader;
class CompactionPipelineStore;
class FocusModeController;
class StoredInteractionBindings;
class UserGroupEditor;
struct BuiltInFeatureBar;

namespace seam {
class ControllerAccess;
} // namespace seam

// Main thread only. Made through create(): every coordinator, hook and callback it hands out
// holds it weakly and does nothing (or answers its fallback) once it is gone.
class BarController final : public BarService, public std::enable_shared_from_this<BarController> {
public:
    // What the controller writes the bar state as.
    static constexpr std::int64_t barStateFormatVersion = 7;

    // Builds the whole bar in one pass: nothing shows, and no monitor, task or extension is
    // started but the keyboard access hotkey when the user's preference has it on.
    // `environment` is read for the launch overrides (the process environment in the program).
    static std::shared_ptr<BarController>
    create(ScreenMetrics screen, BarControllerServices services, BarControllerFactories factories,
           std::function<void()> openSettings, std::function<void()> onChromeChange,
           LaunchOverrides::Environment environment = &LaunchOverrides::processEnvironment);

    BarController(const BarController&) = delete;
    BarController& operator=(const BarController&) = delete;
    ~BarController() override;

    // What a test reads of the controller's own state that no maker is handed (the state restored
    // at launch, the gesture baseline, the grouping strategies, the quarantine): declared here,
    // defined by the tests alone (BarControllerTestAccess.h).
    class TestAccess;

    // The settings store and the ports of the coordinators the makers made, for whoever drives
    // the bar from outside it (its self-checks do).
    const std::shared_ptr<SettingsStore>& settingsStore() const { return settings_; }
    const std::shared_ptr<SettingsCoordinating>& settingsCoordinator() const {
        return settingsCoordinator_;
    }
    const std::shared_ptr<PresetCoordinating>& presetCoordinator() const {
        return presetCoordinator_;
    }
    const std::shared_ptr<ChromeCoordinating>& chromeCoordinator() const {
        return chromeCoordinator_;
    }
    const std::shared_ptr<RenderCoordinating>& renderCoordinator() const {
        return renderCoordinator_;
    }
    const std::shared_ptr<TowerCoordinating>& towerCoordinator() const { return towerController_; }
    const std::shared_ptr<InputRouting>& inputRouting() const { return inputRouter_; }
    // The links the controller hands each coordinator once all six exist: for each, the others
    // it calls, held weakly.
    CoordinatorLinks coordinatorLinks() const;
    const std::shared_ptr<PanelSubstrate>& substrate() const { return substrate_; }

    // Called once, right after construction.
    void start();
    // Called once, at termination. On a controller that was never started it does nothing:
    // nothing was installed to take down (a probe's bar that only loaded its extensions keeps
    // them).
    void stop();

    // False, without rendering, while a drag is in flight; else the render refresh's answer.
    platform::Task<bool> refreshUnlessDragging();
    // The same, then the display flush in every case.
    platform::Task<void> refreshAndFlush();
    // Re-presents an open hover tower unless its dismissal is suspended.
    void refreshOpenTower();
    // Adopts the new screen when it moves the bar by half a point or more.
    void updateScreen(const ScreenMetrics& screen);
    void updateHoverFieldCursor(std::optional<platform::Point> cursor);
    double mainAxisMin(const platform::Rect& rect) const;
    double mainAxisLength(const platform::Rect& rect) const;

    // The bar service extensions reach under "bar".
    platform::Rect barFrame() const override;
    double availableLength() const override;

    void setEdge(const DockEdge& edge);

    // The save a drag's change asks for, written once the next refresh has moved the kept
    // applications' places (InputBarControl and RenderBarControl say how).
    void persistAfterRefresh();
    void refreshKeptPlaces();

    // The bar's thickness from its four sources: the render coordinator's, the panel's, the
    // chrome frame's and the one the current items' boxes call for.
    struct ThicknessReadings {
        double derived = 0.0;
        double substrate = 0.0;
        double chrome = 0.0;
        double reserve = 0.0;
    };
    ThicknessReadings thicknessReadings() const;

    // Settings forwards.
    BarState currentBarState() const;
    // Asks for one write of the configuration; every request before that write runs shares it.
    void scheduleConfigurationPersist();
    bool keepLiveWithManyWindows() const;

    // Keyboard access to the bar; none when the panel has no item views to ring.
    const std::shared_ptr<BarKeyboardAccessController>& keyboardAccessController() const {
        return keyboardAccessController_;
    }

    // The keys the host service catalogue answers, in the order it was seeded.
    static const std::vector<std::string>& hostServiceKeys();

    // The edge the bar sits on, fixed when it is built.
    const DockEdge& edge() const { return shape_->edge; }
    // Closes the shell's run: waits for a pending configuration apply, has the preset coordinator
    // write the bar state and the configuration, then calls `done`.
    void flushConfiguration(std::function<void()> done);
    // The planted fault of that flush: it writes at once, without waiting for the apply.
    static constexpr std::string_view flushSkipsPendingApplyFault =
        "shutdown-flush-skips-pending-apply";
    // A chrome setting of the bar, read as a Bool that is true when missing.
    bool chromeSetting(const std::string& key) const;
    // The chrome in force: the active chrome strategy's, none without one.
    std::optional<ChromeConfig> activeChrome() const;
    // The status menu's notices its coordinators hold: unsaved changes, the recovery line, the
    // settings the stored file did not carry, and the last step, link and volume failures.
    StatusMenuNoticeFacts statusNoticeFacts() const;
    // The declared settings pages, the live settings and the recorded write, for the settings
    // window; its callbacks hold this controller weakly.
    shell::SettingsWindowAccess settingsWindowAccess();
    // Everything the settings window's actions reach of this bar, held weakly.
    std::shared_ptr<shell::SettingsBarPort> settingsBarPort();
    // The presets and retained versions as the settings window reaches them, over the preset
    // coordinator and the history store, both held weakly.
    std::shared_ptr<SettingsWindowPresets> settingsWindowPresets() const;
    // The installed extensions as the window reaches them, over the scanner and runner host.
    std::shared_ptr<SettingsWindowExtensions> settingsWindowExtensions() const;

    // Parts the controller owns, one per job.
    // The bar's shortcuts: the keymap's claims, its presses and commands, the group window steps.
    const std::shared_ptr<input::BarShortcuts>& shortcuts() const { return shortcuts_; }
    // What a click or a scroll does as the user's bindings and the user groups say.
    const std::shared_ptr<StoredInteractionBindings>& interactionBindings() const {
        return interactionBindings_;
    }
    // This launch's overrides, as its environment gives them.
    const LaunchOverrides::Launch& launch() const { return launch_; }
    // The built-in features' loading: the rows loaded at start and unloaded at stop, a feature
    // loaded again, the chrome feature, the item source the grouping choice asks for.
    const std::shared_ptr<BuiltInFeatureLoader>& builtInFeatures() const { return builtIns_; }
    // The applications being launched, as the shell reports them.
    const std::shared_ptr<LaunchingStateStore>& launchingState() const {
        return launchingStateStore_;
    }
    // The user's groups and the pins of the rendered order.
    const std::shared_ptr<UserGroupEditor>& userGroupEditor() const { return userGroupEditor_; }
    // The bar's gestures settled into undo steps and retained versions.
    const std::shared_ptr<BarGestureHistory>& gestureHistory() const { return gestureHistory_; }
    // The compaction pipeline as the compaction extension's settings hold it.
    const std::shared_ptr<CompactionPipelineStore>& compactionPipelineStore() const {
        return compactionPipelineStore_;
    }
    // What the coordinators ask for through their ports (BarControlPorts).
    // The item behind an identity, from the render coordinator's sources or by resolving.
    platform::Task<std::optional<SourceItem>> sourceItem(ItemIdentity identity,
                                                         std::optional<ItemIdentity> container);
    platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity);
    // The items whose first "app:" capability key names the application.
    platform::Task<std::set<std::string>> resolvedTitlesForBundleID(std::string bundleID);
    void setKeptInBar(const std::string& bundleID, bool keep);
    // Tells the shell that the chrome changed.
    void noteChromeChanged();
    void openSettings();
    // Keeps a registration of the bar's own until the bar stops, which disposes it.
    void keepUntilStop(std::shared_ptr<platform::Disposable> token);

    // Focus mode; null when the services lack its behaviour.
    const std::shared_ptr<FocusModeController>& focusMode() const { return focusMode_; }

private:
    // The self-checks' seam's one way in (a library of theirs, Probes/Seam, built only with
    // them): what it reads of the bar beyond its ports, as it stands now, the concrete
    // coordinators the program's makers made behind the ports, and the input router the
    // program's input maker made.
    friend class seam::ControllerAccess;

    BarController(ScreenMetrics screen, BarControllerServices services,
                  BarControllerFactories factories, std::function<void()> openSettings,
                  std::function<void()> onChromeChange, LaunchOverrides::Environment environment);

    // The construction steps, in order.
    void build();
    void buildOwnParts();
    void buildRegistries();
    void buildExtensionLoading();
    void makeCoordinators();
    void linkCoordinators();
    // The verb router's handler slots, bound once every coordinator exists.
    void bindVerbHooks();
    // The bar as the built-in features' rows see it, every slot holding this controller weakly;
    // handed to the built-in feature loader as it is made.
    BuiltInFeatureBar featureBar();
    ServiceTable::Services hostServiceSeed();

    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const;
    // Lets the resolution host's parked work reach the bar: each announcement asks the render
    // coordinator for its coalesced pass, and work parked before the subscription is asked for
    // at once.
    void watchPendingWork();

    // The edge, the screen and the grouping, read by the coordinators.
    std::shared_ptr<BarShape> shape_;
    BarControllerServices services_;
    BarControllerFactories factories_;
    std::function<void()> openSettings_;
    std::function<void()> onChromeChange_;
    LaunchOverrides::Launch launch_;

    std::shared_ptr<std::map<std::string, std::string>> sectionProviderNames_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::shared_ptr<GroupingStrategyRegistry> grouping_;
    std::optional<BarState> restoredBarState_;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKindRegistry_;
    std::vector<std::shared_ptr<platform::Disposable>> commandTokens_;
    // A save waits for the next refresh that updates the kept applications' places.
    bool saveAwaitsRefresh_ = false;
    // What the chrome's leave tracking calls when the pointer leaves the bar.
    std::function<void()> leaveTrackerExit_;

    std::shared_ptr<CommandRegistryHost> commands_;
    std::shared_ptr<PanelSubstrate> substrate_;
    std::shared_ptr<SectionRegistering> sectionRegistry_;
    std::shared_ptr<ResolutionHost> resolution_;
    std::shared_ptr<MembershipStore> membershipStore_;
    std::shared_ptr<RenderOverrideStore> renderOverrideStore_;
    std::shared_ptr<ItemPreferenceStore> itemPreferenceStore_;
    std::shared_ptr<ExistenceOracle> existenceOracle_;
    std::shared_ptr<UserGroupStore> userGroupStore_;
    std::shared_ptr<BarStateStore> stateStore_;
    std::shared_ptr<LaunchingStateStore> launchingStateStore_;
    std::shared_ptr<WindowCloser> windowCloser_;
    // Carries out every item verb of the bar: clicks, keys, menu rows and the towers' buttons.
    std::shared_ptr<input::VerbRouter> verbs_;
    std::shared_ptr<input::FocusRouter> focusRouter_;
    std::shared_ptr<BarKeyboardAccessController> keyboardAccessController_;
    std::shared_ptr<FocusModeController> focusMode_;
    std::shared_ptr<input::BarShortcuts> shortcuts_;
    std::shared_ptr<StoredInteractionBindings> interactionBindings_;
    std::shared_ptr<VolumeEjecter> volumeEjecter_;

    std::shared_ptr<InputBindingUnionRegistry> bindings_;
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings_;
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings_;
    std::shared_ptr<ChromeStrategyRegistry> chrome_;
    std::shared_ptr<ExpansionStrategyRegistry> expansion_;
    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials_;
    std::shared_ptr<WindowPreviewRealizerUnionRegistry> previews_;
    std::shared_ptr<CompactionStrategyRegistry> compaction_;
    std::shared_ptr<DeclaredSettingsPaneRegistry> paneRegistry_;

    std::shared_ptr<HostServiceCatalog> catalog_;
    std::shared_ptr<ExtensionHostRegistries> registries_;
    std::shared_ptr<QuarantineLedger> quarantine_;
    std::shared_ptr<const TrustClassifier> classifier_;
    std::shared_ptr<DigestAwareConsentStore> consentStore_;
    std::shared_ptr<ExtensionLoader> loader_;
    std::shared_ptr<ExtensionScanning> scanner_;
    // Null unless the program starts runner processes.
    std::shared_ptr<RunnerExtensionHost> runnerHost_;
    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<BuiltInCandidates> candidates_;
    std::shared_ptr<HistoryStore> history_;
    std::shared_ptr<BuiltInFeatureLoader> builtIns_;

    // The ports the program's wiring made over this controller, handed to the makers as parts
    // of it.
    BarControlPorts barPorts_;
    std::shared_ptr<ChromeCoordinating> chromeCoordinator_;
    std::shared_ptr<TowerCoordinating> towerController_;
    std::shared_ptr<InputRouting> inputRouter_;
    // Where the input maker leaves the router it makes: handed to the input and render makers,
    // read by the seam.
    std::shared_ptr<InputRouterSlot> inputRouterSlot_ = std::make_shared<InputRouterSlot>();
    std::shared_ptr<SettingsCoordinating> settingsCoordinator_;
    std::shared_ptr<PresetCoordinating> presetCoordinator_;
    std::shared_ptr<RenderCoordinating> renderCoordinator_;
    // What the program's makers filed of the coordinators they made behind those ports; handed in
    // every maker's parts, read for the render pass in the links and for the settings window's
    // port, and otherwise the seam's alone.
    std::shared_ptr<MadeCoordinators> made_;
    // The subscription to the resolution host's parked work, from start to stop.
    std::shared_ptr<platform::Disposable> pendingWorkToken_;
    // Between start() and stop().
    bool started_ = false;

    // The parts made over the coordinators once they exist; declared last, so they go before
    // the coordinators they reach.
    std::shared_ptr<BarGestureHistory> gestureHistory_;
    std::shared_ptr<UserGroupEditor> userGroupEditor_;
    std::shared_ptr<CompactionPipelineStore> compactionPipelineStore_;
};

} // namespace vorlane
