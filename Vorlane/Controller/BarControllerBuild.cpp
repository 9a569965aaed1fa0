// The bar controller's construction: its own parts, registries and extension loading, the six
// coordinators made through their makers and linked, and the host services extensions reach.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Hosting/Interaction/KeyboardAccessPreference.h"
#include "Hosting/Interaction/StoredInteractionBindings.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Hosting/Trust/PersistentConsentStore.h"
#include "Hosting/Trust/PersistentQuarantineStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/MadeCoordinators.h"
#include "Vorlane/Controller/ServiceAdapters.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Input/VerbRouter.h"

#include <stdexcept>

namespace vorlane {
namespace {

// The interface is named at each call, so a pointer to a derived class is converted to T before it
// is wrapped. Wrapping without naming T would file the service under its concrete type.
template <class T> std::shared_ptr<HostService> published(std::shared_ptr<T> service) {
    return makeHostService<T>(std::move(service));
}

// A port of the bar sharing the controller's ownership, so a coordinator holding it finds no bar
// once the controller is gone, as it would holding the controller itself.
template <class Port>
std::weak_ptr<Port> partOf(const std::shared_ptr<BarController>& controller,
                           const std::shared_ptr<Port>& port) {
    // The aliasing constructor below would otherwise make a pointer that shares the controller's
    // ownership but points at null. A coordinator's lock would then count as live while giving
    // nothing to call, so a missing port becomes an empty weak pointer instead.
    if (!port) {
        return {};
    }
    // This pointer counts the controller's references but points at the port. The port's own count
    // is not raised: the port lives because the controller holds it in barPorts_. The result
    // therefore expires when the last owner of the controller goes, even if someone else still
    // holds the port.
    return std::shared_ptr<Port>(controller, port.get());
}

// What Focus mode reaches of the bar beyond its public face.
struct FocusModeReach {
    // These three are parts that other objects own too, so they can outlive the controller. The
    // hooks built from them therefore check the controller's own weak pointer as well.
    std::weak_ptr<UserGroupStore> userGroups;
    std::weak_ptr<ResolutionHost> resolution;
    std::weak_ptr<BarShape> shape;
};

// Focus mode's hooks into the bar: the focus extension's settings, the user groups, the render
// pass's coalesced redraw, the bar's place on screen and the item under a point. Each holds the
// bar weakly and answers its fallback once the bar is gone.
FocusModeHost focusModeHost(const std::weak_ptr<BarController>& self, const FocusModeReach& reach) {
    FocusModeHost host;
    // The store is read at every call, so a changed setting is seen at the next question and
    // nothing is cached here.
    host.setting = [self](const std::string& key) -> std::optional<std::string> {
        const auto controller = self.lock();
        return controller ? controller->settingsStore()->reader(builtin::focus)->string(key)
                          : std::nullopt;
    };
    host.writeSetting = [self](const std::string& key, const std::string& value) {
        const auto controller = self.lock();
        // A write goes through the settings coordinator, not straight into the store that the hook
        // above reads. With no coordinator it is dropped without a report.
        if (controller && controller->settingsCoordinator()) {
            controller->settingsCoordinator()->writeSetting(builtin::focus, key, value);
        }
    };
    host.groupMembers = [self, weakGroups = reach.userGroups] {
        std::vector<std::vector<ItemIdentity>> groups;
        // The controller is checked before the store because coordinators are handed the group
        // store too and may keep it past the bar. Once the controller is gone the answer is an
        // empty list, even if the store still has records.
        const auto store = self.expired() ? nullptr : weakGroups.lock();
        if (store) {
            for (const auto& record : store->records()) {
                // Each record adds one inner list, in the store's order. Two groups of 2 and 3
                // members give two lists of those sizes, and a group without members still gives
                // an empty one.
                groups.push_back(record.memberIdentities);
            }
        }
        return groups;
    };
    host.requestRedraw = [self, weakResolution = reach.resolution] {
        const auto controller = self.lock();
        const auto resolution = weakResolution.lock();
        if (!controller || !resolution) {
            return;
        }
        // The concealed mark reads the ledger; applying it again parks the work that the
        // coalesced pass brings to the bar.
        resolution->invalidateDecoration(std::string(builtin::focus) + ".concealed");
        // The decoration has to be invalidated before this call, since the pending work is
        // gathered from what was marked. Without a render coordinator the mark stays in place and
        // no pass is asked for here.
        if (controller->renderCoordinator()) {
            controller->renderCoordinator()->refreshPendingWork();
        }
    };
    // The primary screen's visible frame in window-frame coordinates (top left, y down), less
    // the zone the bar reserves when it reserves space.
    host.availableArea = [self, weakShape = reach.shape] {
        const auto controller = self.lock();
        const auto shape = weakShape.lock();
        if (!controller || !shape) {
            // An empty rectangle stands for "no area known", so a caller must be ready for a zero
            // size.
            return platform::Rect{};
        }
        // The screen and the edge come from the shared shape at the time of the call, so a move of
        // the bar or a change of screen written there counts at the next question.
        const auto& screen = shape->screen;
        return MaximizeFrame::availableArea(
            screen.frame.size.height, screen.visibleFrame,
            controller->chromeSetting("reserve-space"),
            controller->chromeCoordinator()->reservedScreenZone(screen), shape->edge);
    };
    host.splitAxis = [self] {
        const auto controller = self.lock();
        // Horizontal is the answer for every case but a live controller on a vertical edge, so a
        // bar that is gone also reads as horizontal.
        return controller && controller->edge().orientation == Orientation::vertical
                   ? MaximizeFrame::SplitAxis::vertical
                   : MaximizeFrame::SplitAxis::horizontal;
    };
    host.itemAt = [self](platform::Point screen) -> std::optional<ItemIdentity> {
        const auto controller = self.lock();
        return controller && controller->inputRouting()
                   ? controller->inputRouting()->itemIdentityAtScreenPoint(screen)
                   : std::nullopt;
    };
    // Unlike the other hooks this one captures nothing of the bar. It asks the process-wide event
    // monitors and goes on answering after the controller is gone.
    host.pointerLocation = [] { return platform::EventMonitors::shared().mouseLocation(); };
    return host;
}

// What the gesture history reaches: the bar's state, the settings' undo stack and the presets'
// retained versions, each held weakly.
BarGestureHistory::Reach gestureReach(std::weak_ptr<const BarController> bar,
                                      std::weak_ptr<SettingsCoordinating> settings,
                                      std::weak_ptr<PresetCoordinating> preset) {
    BarGestureHistory::Reach reach;
    // The controller owns the gesture history that keeps these hooks, and the coordinators as
    // well. Strong captures here would make the history hold its own owner and keep both alive for
    // good.
    reach.currentState = [bar] {
        const auto live = bar.lock();
        return live ? live->currentBarState() : BarState{};
    };
    reach.pruneUndoStack = [settings] {
        if (const auto live = settings.lock()) {
            live->pruneUndoStack();
        }
    };
    reach.recordStep = [settings](SettingsCommand command) {
        if (const auto live = settings.lock()) {
            // A step still open is settled before the gesture's command is recorded, so the two
            // stay separate entries in the order they happened. Recording first would put the
            // gesture ahead of a change that began before it.
            live->settleOpenUndoStep();
            live->recordStep(std::move(command));
        }
    };
    reach.mintAutomaticVersion = [preset] {
        // The returned value is dropped by the cast, so the history does not learn through this
        // hook whether a version was made. With the preset coordinator gone, nothing is minted.
        if (const auto live = preset.lock()) {
            (void)live->mintRetainedVersion(HistoryEntryKind::automatic, true, {});
        }
    };
    return reach;
}

// A user's write of one setting through the settings coordinator, held weakly.
CompactionPipelineStore::Write settingWriter(std::weak_ptr<SettingsCoordinating> settings) {
    // The store that gets this function is also handed the settings store, which it can read
    // directly. Its writes come here instead and so take the coordinator's path. After the
    // coordinator is gone a write does nothing.
    return [settings](const std::string& extensionID, const std::string& key,
                      const std::string& value) {
        if (const auto live = settings.lock()) {
            live->writeSetting(extensionID, key, value);
        }
    };
}

} // namespace

// Construction has two phases. The constructor only keeps and checks its inputs; build makes
// everything else. Build asks for weak_from_this and shared_from_this, which work only once a
// shared pointer owns the object: inside the constructor the first would be empty and the second
// would throw.
std::shared_ptr<BarController> BarController::create(ScreenMetrics screen,
                                                     BarControllerServices services,
                                                     BarControllerFactories factories,
                                                     std::function<void()> openSettings,
                                                     std::function<void()> onChromeChange,
                                                     LaunchOverrides::Environment environment) {
    platform::assertMainThread("BarController.init");
    std::shared_ptr<BarController> controller(new BarController(
        screen, std::move(services), std::move(factories), std::move(openSettings),
        std::move(onChromeChange), std::move(environment)));
    // An exception from build leaves through here, and the local pointer then destroys the partly
    // built controller, so the caller never receives one that is half made.
    controller->build();
    return controller;
}

// The shape starts with a default edge as a placeholder; buildOwnParts writes the real one before
// anything is placed by it. The arguments are moved into the members, so the checks in the body
// must read the members and not the emptied parameters.
BarController::BarController(ScreenMetrics screen, BarControllerServices services,
                             BarControllerFactories factories, std::function<void()> openSettings,
                             std::function<void()> onChromeChange,
                             LaunchOverrides::Environment environment)
    : shape_(std::make_shared<BarShape>(BarShape{DockEdge{}, screen, false})),
      services_(std::move(services)), factories_(std::move(factories)),
      openSettings_(std::move(openSettings)), onChromeChange_(std::move(onChromeChange)),
      launch_(std::move(environment)) {
    // These six are used later without a further test; the executor, for one, is dereferenced in
    // build. Other services, such as the history, the signature reader, the runner processes and
    // the workspace, may be absent and are tested where they are used.
    if (!services_.windows || !services_.spaces || !services_.apps || !services_.grants ||
        !services_.defaults || !services_.executor) {
        throw std::invalid_argument("BarController: a required service is missing");
    }
    // The maker of the ports is checked before build has made anything. It is called ahead of the
    // first coordinator, since each port is handed out while the coordinators are being made.
    if (!factories_.barPorts) {
        throw std::invalid_argument("BarController: the maker of the bar's ports is missing");
    }
}

BarController::~BarController() = default;

const std::vector<std::string>& BarController::hostServiceKeys() {
    // The list is copied from the catalogue once, at the first call, and keeps its order. Being
    // static, it stays valid for as long as the program runs, so callers may keep the reference.
    static const std::vector<std::string> keys(HostServiceKeys::catalogue.begin(),
                                               HostServiceKeys::catalogue.end());
    return keys;
}

// The order of the steps is a chain of needs. The own parts supply the resolution and the stores,
// the registries take those and supply the service catalog, the extension loader takes the
// registries, and the coordinators take nearly all of it. Moving a step up would hand a null
// pointer to a later part.
void BarController::build() {
    buildOwnParts();
    buildRegistries();
    buildExtensionLoading();
    settings_ = std::make_shared<SettingsStore>(resolution_->sourceRegistry());
    candidates_ = factories_.candidates();
    // With no history supplied, a fresh store of the controller's own is used, so code below can
    // rely on history_ being set.
    history_ = services_.history ? services_.history : std::make_shared<HistoryStore>();
    interactionBindings_ = std::make_shared<StoredInteractionBindings>(settings_, userGroupStore_);

    // Everything from here to the end of build is handed coordinator pointers, so all six must
    // exist first. They have not been linked to each other yet.
    makeCoordinators();
    const std::weak_ptr<BarController> self = weak_from_this();
    // The built-in features' loader, once the coordinators it asks exist.
    builtIns_ = BuiltInFeatureLoader::create(
        BuiltInLoaderParts{.candidates = candidates_,
                           .scanner = scanner_,
                           .loader = loader_,
                           .sections = sectionRegistry_,
                           .sectionProviderNames = sectionProviderNames_,
                           .grouping = grouping_,
                           .compaction = compaction_,
                           .settings = settings_,
                           .shape = shape_,
                           .resolution = resolution_,
                           .bindings = bindings_,
                           .settingsCoordinator = settingsCoordinator_,
                           .chromeCoordinator = chromeCoordinator_,
                           .launch = launch_,
                           .bar = featureBar()});
    // The parts over the coordinators, each reaching back what it calls weakly.
    gestureHistory_ = std::make_shared<BarGestureHistory>(
        gestureReach(self, settingsCoordinator_, presetCoordinator_), *services_.executor);
    // The gesture history is passed in here, so it has to be made before the editor.
    userGroupEditor_ = std::make_shared<UserGroupEditor>(
        UserGroupEditor::Parts{userGroupStore_, resolution_, renderCoordinator_, inputRouter_,
                               presetCoordinator_, gestureHistory_,
                               [self] {
                                   if (const auto controller = self.lock()) {
                                       controller->scheduleConfigurationPersist();
                                   }
                               },
                               services_.executor});
    compactionPipelineStore_ = std::make_shared<CompactionPipelineStore>(
        settings_, compaction_, settingWriter(settingsCoordinator_));
    // Focus mode needs both services. With either one missing focusMode_ stays null, and the hooks
    // made in featureBar then answer with empty sets.
    if (services_.focusBehavior && services_.workspace) {
        focusMode_ = FocusModeController::create(
            services_.workspace, services_.focusBehavior,
            focusModeHost(self, FocusModeReach{userGroupStore_, resolution_, shape_}));
    }
    bindVerbHooks();
    // Keyboard access over the panel, switched on as the user's preference says.
    keyboardAccessController_ = BarKeyboardAccessController::install(
        substrate_->barPanel(), KeyboardAccessPreference(services_.defaults).isEnabled());
    // The keymap hook below holds the coordinator itself weakly and not the controller. It answers
    // an empty keymap once the coordinator is gone, so no shortcut matches then.
    const std::weak_ptr<SettingsCoordinating> settings = settingsCoordinator_;
    shortcuts_ = input::BarShortcuts::create(input::BarShortcutParts{
        .liveKeymap =
            [settings] {
                const auto live = settings.lock();
                return live ? live->liveKeymap() : Keymap{};
            },
        .loadFeature =
            [self] {
                if (const auto controller = self.lock()) {
                    // The loader is reached through the controller at the time of the call, so the
                    // shortcuts feature is always reloaded by the controller's current loader.
                    controller->builtIns_->reloadFeature(BuiltInFeatures::row(builtin::shortcuts));
                }
            },
        .unloadFeature =
            [self] {
                if (const auto controller = self.lock()) {
                    (void)controller->loader_->deactivate(builtin::shortcuts);
                }
            },
        .hotkeys = services_.hotkeys,
        .commands = commands_,
        .executor = services_.executor,
        .verbs = verbs_,
        .windows = services_.windows,
        .userGroups = userGroupStore_,
    });

    // Linking waits until every other part is in place. Up to here a coordinator knows only what
    // its maker gave it, so code above must not count on one reaching another through its links.
    linkCoordinators();
}

// The bar's own parts: the registries every feature adds to, the edge, the verbs, the panel's
// substrate, the resolution and the stores that outlive a reload.
void BarController::buildOwnParts() {
    grouping_ = std::make_shared<GroupingStrategyRegistry>();
    badgeKindRegistry_ = std::make_shared<BadgeKindUnionRegistry>();

    // The edge of the initial chrome; the rest of that configuration is not kept.
    const ChromeConfig initial = launch_.initialChromeConfig();
    // The edge is written into the shared shape and the shape itself is not replaced, because
    // parts hold the same object and read it later. It must be set before the substrate is made,
    // which takes the edge as an argument.
    shape_->edge = DockEdge{initial.orientation, initial.crossSide};

    launchingStateStore_ = std::make_shared<LaunchingStateStore>();
    windowCloser_ = std::make_shared<WindowCloserAdapter>(services_.windows);
    volumeEjecter_ =
        std::make_shared<VolumeEjecterAdapter>(services_.volumeEjecter, services_.volumes);
    // The verb router comes first because the focus router is built over it.
    verbs_ = input::VerbRouter::create(services_.windows, services_.trash);
    focusRouter_ = std::make_shared<input::FocusRouter>(verbs_);
    commands_ = std::make_shared<CommandRegistryHost>(std::string(Identity::hostNamespace));

    substrate_ = factories_.substrate(shape_->edge, shape_->screen);
    // The program's own name: no bundle supplies another on this platform.
    substrate_->setAccessibilityName("Vorlane");

    // The section registry must be filled before the resolution is made, since the default
    // sections are drawn from it on the next line.
    sectionRegistry_ = factories_.sections();
    resolution_ = ResolutionHost::create(std::make_shared<FlexLayoutManager>(),
                                         BuiltInFeatureLoader::defaultSections(*sectionRegistry_),
                                         std::make_shared<CoalescingWindow>());

    // The stores arrive as one bundle and are moved out of it one by one, after which the local
    // bundle is spent. The membership and preference stores must be here before hostServiceSeed
    // publishes them to extensions.
    HostLifetimeServices lifetime = factories_.hostLifetime(services_.spaces);
    membershipStore_ = std::move(lifetime.membershipStore);
    renderOverrideStore_ = std::move(lifetime.renderOverrideStore);
    itemPreferenceStore_ = std::move(lifetime.itemPreferenceStore);
    existenceOracle_ = std::move(lifetime.existenceOracle);
    userGroupStore_ = std::move(lifetime.userGroupStore);
    stateStore_ = std::move(lifetime.stateStore);
    restoredBarState_ = std::move(lifetime.restoredState);
}

// What extensions contribute into: the binding, chrome, material and pane registries, the
// service catalog and the one record of them all an extension's host is handed.
void BarController::buildRegistries() {
    bindings_ = std::make_shared<InputBindingUnionRegistry>();
    barSurfaceBindings_ = std::make_shared<BarSurfaceBindingUnionRegistry>();
    gestureBindings_ = std::make_shared<GestureBindingUnionRegistry>();
    chrome_ = ChromeStrategyRegistry::create();
    expansion_ = std::make_shared<ExpansionStrategyRegistry>();
    materials_ = BarMaterialRealizerUnionRegistry::create();
    previews_ = WindowPreviewRealizerUnionRegistry::create();
    compaction_ = std::make_shared<CompactionStrategyRegistry>();
    paneRegistry_ = std::make_shared<DeclaredSettingsPaneRegistry>();

    // The seed reads members directly, among them the material and preview registries made just
    // above and the adapters and stores of buildOwnParts. Called earlier, it would publish null
    // entries for them.
    catalog_ = std::make_shared<HostServiceCatalog>(hostServiceSeed());
    // This is made last because it gathers the registries above into one record, and the catalog
    // has to be among them.
    registries_ = std::make_shared<ExtensionHostRegistries>(
        resolution_, chrome_, expansion_, commands_, bindings_, barSurfaceBindings_,
        gestureBindings_, catalog_, paneRegistry_, badgeKindRegistry_);
}

// The extension loader with its trust, consent and quarantine, the runner host where a runner
// program is there, and the scanner over the extensions folder.
void BarController::buildExtensionLoading() {
    quarantine_ = std::make_shared<QuarantineLedger>(
        3, std::make_shared<PersistentQuarantineStore>(services_.defaults));
    // Without a reader of signatures a refusing one takes its place, so the classifier and the
    // scanner are both given a reader that is set. They share the same one and so judge a
    // signature alike.
    auto signatures = services_.signatureReader ? services_.signatureReader
                                                : std::make_shared<const RefusingSignatureReader>();
    classifier_ = std::make_shared<const BundledTrustClassifier>(signatures);
    consentStore_ = std::make_shared<DigestAwareConsentStore>(
        std::make_shared<PersistentConsentStore>(services_.defaults), services_.defaults);
    // The loader's consent and quarantine both sit on stores over services_.defaults, so decisions
    // made there can be found again by a later controller given the same defaults.
    loader_ = std::make_shared<ExtensionLoader>(registries_, classifier_, quarantine_,
                                                SemanticVersion{1, 0, 0}, consentStore_);
    if (services_.runnerProcesses) {
        // The runner host is made after its processes, which report a lost runner to it.
        auto runnerHost = std::make_shared<std::weak_ptr<RunnerExtensionHost>>();
        // The callback is needed before the host it reports to exists, so it captures a shared
        // slot that is still empty. The slot is filled once the host is made. A runner lost before
        // that finds no host and is ignored. The slot holds the host weakly, so the processes do
        // not keep their host alive.
        auto processes = services_.runnerProcesses(catalog_, [runnerHost](const std::string& id) {
            if (const auto host = runnerHost->lock()) {
                host->runnerDied(id);
            }
        });
        // Without a runner program such extensions are only listed.
        if (processes.start) {
            // The start function is tested before it is moved from here; afterwards the local
            // processes value must not be used to start anything.
            runnerHost_ = RunnerExtensionHost::create(
                quarantine_, resolution_->sourceRegistry(), *services_.executor,
                std::move(processes.start), std::move(processes.end));
            // The host gets its place for decorations before the slot is filled, so no lost runner
            // is reported to it while it is half set up.
            runnerHost_->setDecorationHost(resolution_);
            *runnerHost = runnerHost_;
        }
    }
    // The scanner comes last because it takes the loader and the runner host. The runner host is
    // null when there are no runner processes or no start function.
    scanner_ =
        factories_.scanner(ScannerInputs{loader_, classifier_, consentStore_, services_.defaults,
                                         services_.extensionsDirectory, signatures, runnerHost_});
}

// The hooks look up the controller's members when they run, not when they are made. That lets
// build hand them to the feature loader before focusMode_ and shortcuts_ exist. The compaction
// registry is the exception: it is passed as a shared pointer and kept alive by whoever holds the
// result.
BuiltInFeatureBar BarController::featureBar() {
    const std::weak_ptr<BarController> weak = weak_from_this();
    // A step of the controller, run while it is there.
    const auto step = [weak](void (*run)(BarController&)) {
        // A step is a plain function pointer, so the lambdas passed to it can capture nothing.
        // They reach the controller only through the reference given here, which the lock keeps
        // alive until the step returns.
        return [weak, run] {
            if (auto self = weak.lock()) {
                run(*self);
            }
        };
    };
    BuiltInFeatureBar bar;
    bar.setting = [weak](std::string extensionID, std::string key) {
        // The nested optional keeps two cases apart. An empty outer value means the bar is gone; a
        // set outer value holding an empty inner one means the bar is there but has no text for
        // the key. A setting "x" comes back as both levels set.
        return SettingReading(
            [weak, extensionID = std::move(extensionID),
             key = std::move(key)]() -> std::optional<std::optional<std::string>> {
                if (auto self = weak.lock()) {
                    return self->settingText(extensionID, key);
                }
                return std::nullopt;
            });
    };
    bar.settingNow = [weak](const std::string& extensionID, const std::string& key) {
        const auto self = weak.lock();
        // Here both cases fold into one: no text and no bar both give an empty optional. A caller
        // that must tell them apart needs the reading above.
        return self ? self->settingText(extensionID, key) : std::nullopt;
    };
    bar.focusExcluded = [weak] {
        const auto self = weak.lock();
        // An empty set covers both a bar that is gone and one made without Focus mode, so a caller
        // excludes nothing in either case.
        return self && self->focusMode_ ? self->focusMode_->excludedBundleIDs()
                                        : std::set<std::string>{};
    };
    bar.focusConcealed = [weak] {
        const auto self = weak.lock();
        return self && self->focusMode_ ? self->focusMode_->concealedBundleIDs()
                                        : std::set<std::string>{};
    };
    bar.isKeptInBar = [weak](const std::string& bundleID) {
        auto self = weak.lock();
        // The launcher's membership is read afresh at each call under the default context key. A
        // bar that is gone answers that nothing is kept.
        return self && KeptApplications::isKept(
                           self->membershipStore_->current(builtin::launcherSource, ContextKey{}),
                           bundleID);
    };
    bar.setVolumeEjectFailureNotice = [weak](std::optional<std::string> notice) {
        if (auto self = weak.lock()) {
            // The optional is passed on as it is, so an empty one reaches the coordinator too and
            // takes the place of an earlier notice.
            self->settingsCoordinator_->setLastVolumeEjectFailureNotice(std::move(notice));
        }
    };
    bar.setLinkOpenFailureNotice = [weak](std::optional<std::string> notice) {
        if (auto self = weak.lock()) {
            self->settingsCoordinator_->setLastLinkOpenFailureNotice(std::move(notice));
        }
    };
    bar.compaction = compaction_;
    bar.groupingStrategyRows = [weak] {
        const auto self = weak.lock();
        return self ? self->grouping_->registeredRows() : std::vector<GroupingStrategyRow>{};
    };
    bar.userGroupKnobs = [weak](const std::string& groupIdentity) {
        if (auto self = weak.lock()) {
            // The first record whose identity token matches decides. An unknown group and a bar
            // that is gone both give the empty bag, so the caller always has a bag to read.
            for (const auto& record : self->userGroupStore_->records()) {
                if (record.identityToken == groupIdentity) {
                    return record.knobs;
                }
            }
        }
        return SettingsBag::empty();
    };
    bar.launchChrome = [weak] {
        const auto self = weak.lock();
        // The chrome is worked out anew at each call, with the override laid over the initial
        // configuration.
        return self ? self->launch_.initialChromeConfig().applying(self->launch_.chromeOverride())
                    : ChromeConfig{};
    };
    bar.registerAppCommands =
        step([](BarController& self) { self.presetCoordinator_->registerAppCommands(); });
    bar.installChromeLaunchHooks =
        step([](BarController& self) { self.chromeCoordinator_->installUITestLaunchHooks(); });
    bar.startUnresponsivenessMonitor = step([](BarController& self) {
        // The monitor is optional: with no start function supplied the step does nothing, and the
        // stop step below does the same.
        if (self.services_.startUnresponsivenessMonitor) {
            self.services_.startUnresponsivenessMonitor();
        }
    });
    bar.stopUnresponsivenessMonitor = step([](BarController& self) {
        if (self.services_.stopUnresponsivenessMonitor) {
            self.services_.stopUnresponsivenessMonitor();
        }
    });
    bar.refreshFromSpaceChange =
        step([](BarController& self) { self.renderCoordinator_->refreshFromSpaceChange(); });
    // These two steps use shortcuts_ without a test. It is set near the end of build, so the
    // feature loader must not run them before build has finished.
    bar.removeKeymapMonitor = step([](BarController& self) { self.shortcuts_->removeMonitor(); });
    bar.installKeymapMonitor = step([](BarController& self) { self.shortcuts_->installMonitor(); });
    return bar;
}

void BarController::makeCoordinators() {
    // The six coordinators, in this order, each handed what it needs as it is made and its port
    // of the bar; once all six exist, one step links each to the bar and the others.
    barPorts_ = factories_.barPorts(*this);
    // This strong pointer lasts only for this call. The makers receive weak ports cut from it;
    // handing out the strong one would let a coordinator own the controller that owns it.
    const std::shared_ptr<BarController> owner = shared_from_this();
    // This shared record goes to every maker and must exist before the first one runs.
    // coordinatorLinks later reads the render pass and the chrome layout out of it.
    made_ = std::make_shared<MadeCoordinators>();
    chromeCoordinator_ =
        factories_.chrome(ChromeParts{partOf(owner, barPorts_.chrome), shape_, substrate_,
                                      settings_, chrome_, services_.spaces, made_});
    // The tower and the input router below are given the same input port of the bar, so a change
    // to that port concerns both.
    towerController_ =
        factories_.tower(TowerParts{shape_, substrate_, settings_, resolution_, expansion_,
                                    renderOverrideStore_, services_.grants, previews_, verbs_,
                                    services_.windows, partOf(owner, barPorts_.input), made_});
    // The slot passed last also goes to the render maker, which gives the two a shared place
    // besides the router pointer itself.
    inputRouter_ = factories_.inputRouter(
        InputParts{shape_, substrate_, settings_, userGroupStore_, membershipStore_, resolution_,
                   bindings_, gestureBindings_, barSurfaceBindings_, commands_, services_.windows,
                   verbs_, focusRouter_, services_.defaults, partOf(owner, barPorts_.input),
                   renderOverrideStore_, made_, inputRouterSlot_});
    settingsCoordinator_ = factories_.settings(SettingsParts{
        shape_, settings_, sectionRegistry_, resolution_, userGroupStore_, commands_,
        sectionProviderNames_, partOf(owner, barPorts_.settings), materials_, substrate_, made_});
    presetCoordinator_ = factories_.preset(PresetParts{
        shape_, settings_, resolution_, membershipStore_, renderOverrideStore_,
        itemPreferenceStore_, userGroupStore_, stateStore_, materials_, history_,
        services_.defaults, chrome_, badgeKindRegistry_, commands_, partOf(owner, barPorts_.preset),
        services_.presetPanels, services_.settingsDestinations, made_});
    // The render coordinator is made last because its parts include the finished input router and
    // chrome coordinator.
    renderCoordinator_ = factories_.render(
        RenderParts{shape_, substrate_, resolution_, settings_, chrome_, renderOverrideStore_,
                    badgeKindRegistry_, bindings_, userGroupStore_, compaction_, services_.windows,
                    inputRouter_, partOf(owner, barPorts_.render), chromeCoordinator_, focusRouter_,
                    made_, inputRouterSlot_});
}

// Once all six exist, each is linked in one step to the others it calls.
void BarController::linkCoordinators() {
    // All the links are gathered before the first is handed over, so each coordinator sees the
    // same finished set, whichever is linked first.
    const CoordinatorLinks links = coordinatorLinks();
    chromeCoordinator_->link(links.chrome);
    towerController_->link(links.tower);
    inputRouter_->link(links.input);
    settingsCoordinator_->link(links.settings);
    presetCoordinator_->link(links.preset);
    renderCoordinator_->link(links.render);
}

CoordinatorLinks BarController::coordinatorLinks() const {
    // The render pass's own port, for the two coordinators that work with its views, and the
    // chrome coordinator the settings lay the panel through; none on a bar whose makers made
    // another kind.
    const std::weak_ptr<RenderPassPort> renderPass = made_->renderPass;
    // The braces below fill each set of links by position, so their order must follow the fields'
    // order in CoordinatorLinks. Two pointers of different coordinators cannot be told apart by
    // name here.
    CoordinatorLinks links;
    links.chrome = {renderCoordinator_, towerController_, settingsCoordinator_};
    links.tower = {settingsCoordinator_, renderCoordinator_, renderPass, chromeCoordinator_};
    links.input = {settingsCoordinator_, renderPass, towerController_};
    links.settings = {chromeCoordinator_, towerController_, presetCoordinator_, renderCoordinator_,
                      made_->chromeLayout};
    links.preset = {chromeCoordinator_, towerController_, inputRouter_, settingsCoordinator_,
                    renderCoordinator_};
    // Only the tower is linked here, as the render coordinator was already handed the chrome
    // coordinator and the input router when it was made.
    links.render = {towerController_};
    return links;
}

ServiceTable::Services BarController::hostServiceSeed() {
    // Four catalogue entries come from this one helper: the same membership store seen through a
    // reader for one source each, so an extension given the folder reader does not get the whole
    // store. Capturing the bare this is enough, because the helper is used only during this call.
    const auto reader = [this](const std::string& sourceID) {
        return published<MembershipReader>(membershipStore_->reader(sourceID, ContextKey{}));
    };
    using Keys = HostServiceKeys;
    const auto key = [](std::string_view name) { return std::string(name); };
    // Entries passed without published are host services already and need no wrapping. The
    // optional services go in without a test for null. The bar's own entry holds it weakly, since
    // the controller owns the catalog built from this table and a strong entry would close a
    // cycle.
    return ServiceTable::Services{
        {key(Keys::windows), published<WindowService>(services_.windows)},
        {key(Keys::spaces), published<SpaceService>(services_.spaces)},
        {key(Keys::apps), published<AppService>(services_.apps)},
        {key(Keys::materials), materials_},
        {key(Keys::previews), previews_},
        {key(Keys::windowCloser), published<WindowCloser>(windowCloser_)},
        {key(Keys::trashService), published<TrashService>(services_.trash)},
        {key(Keys::documentService), published<DocumentService>(services_.documents)},
        {key(Keys::folderService), published<FolderService>(services_.folders)},
        {key(Keys::linkService), published<LinkService>(services_.links)},
        {key(Keys::volumeService), published<VolumeService>(services_.volumes)},
        {key(Keys::volumeEjecter), published<VolumeEjecter>(volumeEjecter_)},
        {key(Keys::notificationBadges),
         published<NotificationBadgeService>(services_.notificationBadges)},
        {key(Keys::browserProfiles), published<BrowserProfileService>(services_.browserProfiles)},
        {key(Keys::launching), published<LaunchingService>(launchingStateStore_)},
        {key(Keys::unresponsiveness),
         published<UnresponsivenessService>(services_.unresponsiveness)},
        {key(Keys::membership), reader(builtin::launcherSource)},
        {key(Keys::documentMembership), reader(builtin::documentSource)},
        {key(Keys::folderMembership), reader(builtin::folderSource)},
        {key(Keys::linkMembership), reader(builtin::linkSource)},
        {key(Keys::itemPreferences), published<ItemPreferenceStore>(itemPreferenceStore_)},
        {key(Keys::existenceOracle), existenceOracle_},
        {key(Keys::userGroupStore), userGroupStore_},
        // Listed, so the bar is reachable exactly as the catalogue says.
        {key(Keys::bar),
         std::make_shared<BarServiceEntry>(std::weak_ptr<const BarService>(weak_from_this()))},
    };
}

} // namespace vorlane
