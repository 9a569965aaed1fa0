// The built-in features loaded as extensions, in the order of their table, with the section
// declaration gate of item sources and the actions that withdraw and restore a feature; and the
// choice between the window source and the grouping source.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/HostInputBindings.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Logging/DebugLog.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Composition/GroupingSourceExtension.h"
#include "Sources/Composition/WindowSourceExtension.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Input/BarShortcuts.h"

#include <functional>
#include <utility>

namespace vorlane {

// Loads the bundled features from a table of rows and restores a withdrawn one by the same path.
// loadBuiltInExtensions registers the withdraw and restore hooks, then walks the table;
// reloadFeature picks the way to load a row by its load kind, with a request that request() fills
// from the row. Rows act on the controller through the callbacks built here, which look it up when
// called. Item sources must also pass a section gate after loading. reloadSourceExtensions swaps
// the window source and the grouping source and keeps the outcome in shape_->groupedActive, which
// setGrouping compares against.
BuiltInFeatureBar BarController::featureBar() {
    // Needs a controller already owned by a shared_ptr. In the constructor this pointer would be
    // empty, and the callbacks below would do nothing for good.
    const std::weak_ptr<BarController> weak = weak_from_this();
    // A step of the controller, run while it is there.
    const auto step = [weak](void (*run)(BarController&)) {
        // The lock is held while the step runs, so the controller cannot be destroyed halfway. The
        // step is a plain function pointer, so the lambdas passed in cannot capture; they get the
        // controller as their argument.
        return [weak, run] {
            if (auto self = weak.lock()) {
                run(*self);
            }
        };
    };
    BuiltInFeatureBar bar;
    bar.setting = [weak](std::string extensionID, std::string key) {
        // Two levels of optional keep two cases apart: the outer one is empty when the controller
        // is gone, the inner one when settingText has no value for the key.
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
        // Here the two cases fall together: a missing controller and a setting without a value
        // both give nullopt.
        return self ? self->settingText(extensionID, key) : std::nullopt;
    };
    bar.focusExcluded = [weak] {
        const auto self = weak.lock();
        // focusMode_ stays null when buildFocusMode finds no workspace or focus service, so it is
        // checked as well as the controller.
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
        return self && KeptApplications::isKept(
                           self->membershipStore_->current(builtin::launcherSource, ContextKey{}),
                           bundleID);
    };
    bar.setVolumeEjectFailureNotice = [weak](std::optional<std::string> notice) {
        if (auto self = weak.lock()) {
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
            // The first record with the token wins; an unknown group gets the empty bag, the same
            // answer as after the controller is gone.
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
        return self ? self->launch_.initialChromeConfig().applying(self->launch_.chromeOverride())
                    : ChromeConfig{};
    };
    bar.registerAppCommands =
        step([](BarController& self) { self.presetCoordinator_->registerAppCommands(); });
    bar.registerCompactionStrategies =
        step([](BarController& self) { self.registerCompactionStrategies(); });
    bar.registerGroupingStrategies =
        step([](BarController& self) { self.registerGroupingStrategies(); });
    bar.installChromeLaunchHooks =
        step([](BarController& self) { self.chromeCoordinator_->installUITestLaunchHooks(); });
    bar.startUnresponsivenessMonitor = step([](BarController& self) {
        if (self.services_.startUnresponsivenessMonitor) {
            self.services_.startUnresponsivenessMonitor();
        }
    });
    bar.stopUnresponsivenessMonitor = step([](BarController& self) {
        if (self.services_.stopUnresponsivenessMonitor) {
            self.services_.stopUnresponsivenessMonitor();
        }
    });
    // The order matters: the declarations go first, so that the section model is applied without
    // them before the pass places items.
    bar.withdrawSpaceSections = step([](BarController& self) {
        self.sectionRegistry_->removeDeclarations(builtin::spaces);
        self.applySectionModel();
        // A source withdrawn or registered again announces nothing: the desktops' items leave
        // the bar, and come back, only with a pass that resolves every source.
        self.renderCoordinator_->refreshFromSpaceChange();
    });
    bar.refreshFromSpaceChange =
        step([](BarController& self) { self.renderCoordinator_->refreshFromSpaceChange(); });
    bar.removeKeymapMonitor = step([](BarController& self) { self.shortcuts_->removeMonitor(); });
    bar.installKeymapMonitor = step([](BarController& self) { self.shortcuts_->installMonitor(); });
    return bar;
}

// The hooks share one set of callbacks. Since those hold the controller weakly, the hooks kept by
// the scanner do not keep the controller alive. The row is captured as a pointer, so the table
// must outlive the hooks.
void BarController::registerBuiltInLifecycleHooks() {
    const std::weak_ptr<BarController> weak = weak_from_this();
    const auto bar = std::make_shared<const BuiltInFeatureBar>(featureBar());
    const auto run = [bar](BuiltInBarStep step) {
        return [bar, step] {
            // A row may leave a step unset; the null member pointer then makes the hook do
            // nothing.
            if (step) {
                ((*bar).*step)();
            }
        };
    };
    for (const auto* feature : BuiltInFeatures::inHookOrder()) {
        const auto then = run(feature->afterRestore);
        scanner_->registerBundledLifecycleHooks(*feature->id, run(feature->onWithdraw),
                                                [weak, feature, then] {
                                                    if (auto self = weak.lock()) {
                                                        // A restore takes the same route as the first load,
                                                        // and the row's own follow-up runs after it, whether
                                                        // or not the load became active.
                                                        self->reloadFeature(*feature);
                                                        then();
                                                    }
                                                });
    }
}

BuiltInRequest BarController::request(const BuiltInFeature& feature) {
    BuiltInRequest request;
    request.id = *feature.id;
    if (feature.sourceID) {
        request.sourceID = *feature.sourceID;
    }
    // The row's reader runs last, so it sees the ids already filled in and can change anything in
    // the request.
    if (feature.read) {
        feature.read(request, featureBar());
    }
    return request;
}

// A request that yields no candidate is reported as a failed load with the text "not built", so
// callers handle one kind of result. An empty failureLine silences the log but not the returned
// status.
ActivationStatus BarController::loadFeature(BuiltInRequest request,
                                            const std::string& failureLine) {
    const auto candidate = candidates_->candidate(request);
    const ActivationStatus status =
        candidate ? scanner_->loadBundled(*candidate) : ActivationStatus::failedToLoad("not built");
    if (status != ActivationStatus::active() && !failureLine.empty()) {
        platform::debugLog([&] { return failureLine + status.description(); });
    }
    return status;
}

bool BarController::passesDeclarationGate(const std::string& extensionID,
                                          const std::vector<std::string>& targets) {
    // The targets must be declared before the gate is enforced, because the enforcement is given
    // only the extension's id and the loader.
    sectionRegistry_->declareTargets(targets, extensionID);
    return sectionRegistry_->enforceDeclaration(extensionID, *loader_);
}

void BarController::loadSourceFeature(BuiltInRequest request, const std::string& name,
                                      const std::vector<std::string>& targets) {
    // Copied first, since the request is moved away in the next statement and its id is still
    // needed for the gate.
    const std::string id = request.id;
    if (loadFeature(std::move(request), name + " extension load did not activate: ") !=
        ActivationStatus::active()) {
        // Any status other than active ends here, so nothing is declared for a source that did not
        // activate.
        return;
    }
    if (!passesDeclarationGate(id, targets)) {
        platform::debugLog([&] { return name + " extension failed the declaration gate"; });
    }
}

void BarController::loadSpaces() {
    loadSpacesFeature();
    // Its sections came, or went with a failed load: the resolution host places the next pass's
    // items into the sections as they stand now, not into the intake section.
    applySectionModel();
}

void BarController::loadSpacesFeature() {
    // Starts from no declarations, so a reload does not add to the old ones and a failed load
    // leaves no sections behind.
    sectionRegistry_->removeDeclarations(builtin::spaces);
    BuiltInRequest spaces = request(BuiltInFeatures::row(builtin::spaces));
    const auto candidate = candidates_->candidate(spaces);
    // The provider's name is recorded before the load, so it is there even if the activation then
    // fails.
    if (candidate) {
        (*sectionProviderNames_)[builtin::spaces] = candidate->manifest.name;
    }
    const ActivationStatus status =
        candidate ? scanner_->loadBundled(*candidate) : ActivationStatus::failedToLoad("not built");
    if (status != ActivationStatus::active()) {
        platform::debugLog(
            [&] { return "spaces extension load did not activate: " + status.description(); });
        return;
    }
    // All or nothing: if the third registration throws, the first two are removed with it and the
    // extension is deactivated, so it does not run with part of its sections.
    for (const auto& section : SpacesSectionDefaults::registrations()) {
        try {
            sectionRegistry_->registerSection(section.affinity, section.displayName, section.anchor,
                                              builtin::spaces);
        } catch (const std::exception& refusal) {
            platform::debugLog([&] {
                return std::string(
                           "spaces section registration refused, failing the activation: ") +
                       refusal.what();
            });
            sectionRegistry_->removeDeclarations(builtin::spaces);
            (void)loader_->deactivate(builtin::spaces);
            return;
        }
    }
    // Enforced only after the whole set is registered, so that the gate does not judge a partial
    // set.
    if (!sectionRegistry_->enforceDeclaration(builtin::spaces, *loader_)) {
        platform::debugLog("spaces extension failed the declaration gate");
    }
}

// Both entries use the same grouping by app and differ only in the flavour. What is registered is
// a factory, so the strategy is built when the factory is called and not here.
void BarController::registerGroupingStrategies() {
    (void)grouping_->registerStrategy(builtin::groupingAppIcon, "One icon per app", [] {
        return GroupingSourceExtension::coreByAppStrategy(GroupFlavour::singleIcon);
    });
    (void)grouping_->registerStrategy(builtin::groupingAppStack, "A stack per app", [] {
        return GroupingSourceExtension::coreByAppStrategy(GroupFlavour::overlap);
    });
}

void BarController::registerCompactionStrategies() {
    (void)compaction_->registerStrategy(std::make_shared<OverlapCompactionStrategy>());
    (void)compaction_->registerStrategy(std::make_shared<ShrinkIconsCompactionStrategy>());
    (void)compaction_->registerStrategy(std::make_shared<RemoveLabelsCompactionStrategy>());
    (void)compaction_->registerStrategy(std::make_shared<HardItemCapCompactionStrategy>());
}

void BarController::noteChromeChanged() {
    if (onChromeChange_) {
        onChromeChange_();
    }
}

void BarController::openSettings() {
    if (openSettings_) {
        openSettings_();
    }
}

// A null token is ignored, so callers can pass on the result of a registration without checking
// it.
void BarController::keepUntilStop(std::shared_ptr<platform::Disposable> token) {
    if (token) {
        commandTokens_.push_back(std::move(token));
    }
}

// Two of the load kinds, logged and failureLogged, leave the switch by break and can reach the
// afterActive step; the others return from inside it, so an afterActive set on such a row would
// not run.
void BarController::reloadFeature(const BuiltInFeature& feature) {
    const std::string failureLine =
        std::string(feature.name) + " extension load did not activate: ";
    ActivationStatus status = ActivationStatus::active();
    switch (feature.load) {
    case BuiltInLoad::quiet:
        // A quiet row drops both a missing candidate and a failed load without a log line.
        if (const auto candidate = candidates_->candidate(request(feature))) {
            (void)scanner_->loadBundled(*candidate);
        }
        return;
    case BuiltInLoad::logged:
        status = loadFeature(request(feature), failureLine);
        break;
    case BuiltInLoad::failureLogged:
        // The empty line keeps loadFeature silent, so that only a real failure is logged below.
        // Another status that is not active passes without a word.
        status = loadFeature(request(feature), "");
        if (status.is<ActivationStatus::FailedToLoad>()) {
            platform::debugLog([&] { return failureLine + status.description(); });
        }
        break;
    case BuiltInLoad::itemSource:
        loadSourceFeature(request(feature), std::string(feature.name), feature.sectionTargets());
        return;
    case BuiltInLoad::spaces:
        loadSpaces();
        return;
    case BuiltInLoad::chrome:
        chromeCoordinator_->loadChromeExtension();
        return;
    case BuiltInLoad::sourceChoice:
        settingsCoordinator_->reloadSourceExtensions();
        return;
    }
    if (status == ActivationStatus::active() && feature.afterActive) {
        const auto bar = featureBar();
        (bar.*feature.afterActive)();
    }
}

// The chrome is set after request() has run the row's reader, so the given config replaces
// whatever the reader put there. The launch override is applied on top of it.
ActivationStatus BarController::loadChromeFeature(const ChromeConfig& config) {
    const auto& feature = BuiltInFeatures::row(builtin::chrome);
    BuiltInRequest chrome = request(feature);
    chrome.chrome = config.applying(launch_.chromeOverride());
    return loadFeature(std::move(chrome),
                       std::string(feature.name) + " extension load did not activate: ");
}

// Only stores the edge; no layout or redraw starts here. Code that reads shape_->edge, such as the
// focus area and split axis, sees the new value at its next call.
void BarController::setEdge(const DockEdge& edge) {
    shape_->edge = edge;
}

void BarController::loadBuiltInExtensions() {
    // The hooks come before the loads, so they are in place by the time a feature becomes active.
    registerBuiltInLifecycleHooks();
    baselineBindingToken_ = bindings_->registerBindings(HostInputBindings::baseline());
    const auto bar = featureBar();
    for (const auto& feature : BuiltInFeatures::table()) {
        if (!feature.loadedWithBuiltIns) {
            continue;
        }
        if (feature.beforeBuiltInLoad) {
            (bar.*feature.beforeBuiltInLoad)();
        }
        // reloadFeature reports no result, so afterBuiltInLoad runs even when the load failed. A
        // step that needs an active feature belongs in afterActive.
        reloadFeature(feature);
        if (feature.afterBuiltInLoad) {
            (bar.*feature.afterBuiltInLoad)();
        }
    }
}

// An empty result means the window source is to run. The launch's value stands over the stored
// choice: false gives nullopt even with a strategy stored, true gives the stored strategy or, if
// there is none, the default. Without a launch value the stored choice decides alone.
std::optional<std::string> BarController::activeGroupingStrategyID() const {
    const auto reader = settings_->reader(builtin::groupingSettings);
    const auto stored =
        reader->textValue(std::string(GroupingSettingsExtension::groupingChoiceSettingsKey));
    const auto legacy =
        reader->boolValue(std::string(GroupingSettingsExtension::groupByAppSettingsKey));
    const auto chosen = GroupingSettingsExtension::resolvedStrategyID(stored, legacy);
    if (!launchGroupedOverlay_) {
        return chosen;
    }
    if (!*launchGroupedOverlay_) {
        return std::nullopt;
    }
    return chosen ? chosen : std::string(GroupingSettingsExtension::defaultStrategyID);
}

// The source that is not chosen is deactivated and loses its declarations before the other loads,
// so the two do not supply the bar together. With a strategy id the window source is retired;
// without one the grouping source is.
void BarController::reloadSourceExtensions() {
    const auto strategyID = activeGroupingStrategyID();
    shape_->groupedActive = strategyID.has_value();
    const std::string& retired = shape_->groupedActive ? builtin::windows : builtin::grouping;
    (void)loader_->deactivate(retired);
    sectionRegistry_->removeDeclarations(retired);

    BuiltInRequest source =
        request(BuiltInFeatures::row(shape_->groupedActive ? builtin::grouping : builtin::windows));
    if (shape_->groupedActive) {
        // The id can be dereferenced because groupedActive was set from has_value() above.
        source.strategy = grouping_->strategy(*strategyID);
    }
    const std::string id = source.id;
    const auto candidate = candidates_->candidate(source);
    const ActivationStatus status =
        candidate ? scanner_->loadBundled(*candidate) : ActivationStatus::failedToLoad("not built");
    // Only a failed load stops here; unlike in loadSourceFeature, another status that is not
    // active still goes on to the gate.
    if (status.is<ActivationStatus::FailedToLoad>()) {
        platform::debugLog(
            [&] { return "source extension load did not activate: " + status.description(); });
        return;
    }
    // The targets must come from the same choice as the request, or the gate would check one
    // source against the sections of the other.
    const auto targets = shape_->groupedActive ? GroupingSourceExtension::sectionTargets()
                                               : WindowSourceExtension::sectionTargets();
    if (!passesDeclarationGate(id, targets)) {
        platform::debugLog(
            [&] { return "source extension " + id + " failed the declaration gate"; });
    }
}

// Without a choice at launch the overlay is left as it is. The value is held in memory and not
// written to the settings here.
void BarController::applyLaunchGroupedChoice() {
    if (const auto choice = launch_.groupedChoice()) {
        launchGroupedOverlay_ = *choice;
    }
}

void BarController::setGrouping(bool grouped) {
    // Compared with what is in force now, which may come from the launch. If the launch forced
    // grouping on, asking for true returns here and leaves the overlay standing, while asking for
    // false goes on and clears it.
    if (grouped == shape_->groupedActive) {
        return;
    }
    // The user's own choice from here on: the launch's value no longer stands over it.
    launchGroupedOverlay_.reset();
    settingsCoordinator_->setGrouping(grouped);
}

} // namespace vorlane
