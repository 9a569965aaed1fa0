// The built-in features loaded as extensions, in the order of their table, with the section
// declaration gate of item sources and the actions that withdraw and restore a feature; and the
// choice between the window source and the grouping source.
#include "Vorlane/Controller/BuiltInFeatures.h"

#include "Engine/Configuration/ChromeOverride.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Extensions/ExtensionScanning.h"
#include "Hosting/Extensions/HostInputBindings.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Hosting/Interaction/SectionEntry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Logging/DebugLog.h"
#include "Sources/Composition/GroupingSourceExtension.h"
#include "Sources/Composition/WindowSourceExtension.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <functional>
#include <utility>

namespace vorlane {

// Loads the built-in features as extensions: a table row is read into a request, the candidates
// port answers with a candidate, and the scanner loads it. Startup and a restore after a
// withdrawal both go through reloadFeature, which picks the path by the row's load kind. Item
// sources, Spaces and the window or grouping source must also pass the section declaration gate.
// Chrome and the source choice are reached through coordinators held weakly, so those steps do
// nothing once the coordinator is gone. The loader has to be made here, because registering the
// lifecycle hooks takes a weak pointer to it and copies the bar's steps bound here.
std::shared_ptr<BuiltInFeatureLoader> BuiltInFeatureLoader::create(BuiltInLoaderParts parts) {
    std::shared_ptr<BuiltInFeatureLoader> loader(new BuiltInFeatureLoader(std::move(parts)));
    // The steps below are stored inside the loader's own parts, so a strong pointer would make the
    // loader own itself and never be destroyed.
    const std::weak_ptr<BuiltInFeatureLoader> weak = loader;
    // A step of the loader's own, run while it is there.
    const auto own = [weak](void (BuiltInFeatureLoader::*run)()) {
        return [weak, run] {
            // The lock also keeps the loader alive until the step has returned.
            if (auto self = weak.lock()) {
                ((*self).*run)();
            }
        };
    };
    BuiltInFeatureBar& bar = loader->parts_.bar;
    bar.registerCompactionStrategies = own(&BuiltInFeatureLoader::registerCompactionStrategies);
    bar.registerGroupingStrategies = own(&BuiltInFeatureLoader::registerGroupingStrategies);
    bar.withdrawSpaceSections = own(&BuiltInFeatureLoader::withdrawSpaceSections);
    return loader;
}

BuiltInFeatureLoader::BuiltInFeatureLoader(BuiltInLoaderParts parts) : parts_(std::move(parts)) {}

SectionModel BuiltInFeatureLoader::defaultSections(SectionRegistering& sections) {
    // No stored section order is read yet; the sections sit in the middle of the bar.
    return sections.assemble({}, MainAlign::center);
}

// Registers a withdraw and a restore action for every row of the table, including the rows that
// loadBuiltInExtensions skips, such as the shortcuts.
void BuiltInFeatureLoader::registerBuiltInLifecycleHooks() {
    const std::weak_ptr<BuiltInFeatureLoader> weak = weak_from_this();
    // One copy of the bar's steps is shared by all the hooks. It is taken now, so a step replaced
    // in the parts later is not seen by hooks already registered.
    const auto bar = std::make_shared<const BuiltInFeatureBar>(parts_.bar);
    const auto run = [bar](BuiltInBarStep step) {
        return [bar, step] {
            // Many rows name no step; a null one becomes an action that does nothing, so the
            // registration below needs no special case.
            if (step) {
                ((*bar).*step)();
            }
        };
    };
    for (const auto* feature : BuiltInFeatures::inHookOrder()) {
        const auto then = run(feature->afterRestore);
        parts_.scanner->registerBundledLifecycleHooks(*feature->id, run(feature->onWithdraw),
                                                      [weak, feature, then] {
                                                          if (auto self = weak.lock()) {
                                                              // The restore step follows the reload whatever its
                                                              // outcome, since reloadFeature reports none. A step
                                                              // that needs an active feature belongs in the row's
                                                              // afterActive instead.
                                                              self->reloadFeature(*feature);
                                                              then();
                                                          }
                                                      });
    }
}

// Copies the identifiers and lets the row's reader fill in the rest. Rows without a reader, such
// as the notifications badge, go out with the identifiers alone.
BuiltInRequest BuiltInFeatureLoader::request(const BuiltInFeature& feature) const {
    BuiltInRequest request;
    request.id = *feature.id;
    if (feature.sourceID) {
        request.sourceID = *feature.sourceID;
    }
    if (feature.read) {
        feature.read(request, parts_.bar);
    }
    return request;
}

// A feature without a candidate is turned into a failed load, so callers handle one kind of
// result. An empty failure line keeps this silent and leaves the logging to the caller.
ActivationStatus BuiltInFeatureLoader::loadFeature(BuiltInRequest request,
                                                   const std::string& failureLine) {
    const auto candidate = parts_.candidates->candidate(request);
    const ActivationStatus status = candidate ? parts_.scanner->loadBundled(*candidate)
                                              : ActivationStatus::failedToLoad("not built");
    if (status != ActivationStatus::active() && !failureLine.empty()) {
        platform::debugLog([&] { return failureLine + status.description(); });
    }
    return status;
}

bool BuiltInFeatureLoader::passesDeclarationGate(const std::string& extensionID,
                                                 const std::vector<std::string>& targets) {
    // The targets are declared before the gate is asked, because the gate judges the extension by
    // its declaration.
    parts_.sections->declareTargets(targets, extensionID);
    return parts_.sections->enforceDeclaration(extensionID, *parts_.loader);
}

void BuiltInFeatureLoader::loadSourceFeature(BuiltInRequest request, const std::string& name,
                                             const std::vector<std::string>& targets) {
    // Copied before the request is moved into the load; the gate still needs the identifier
    // afterwards.
    const std::string id = request.id;
    if (loadFeature(std::move(request), name + " extension load did not activate: ") !=
        ActivationStatus::active()) {
        return;
    }
    if (!passesDeclarationGate(id, targets)) {
        platform::debugLog([&] { return name + " extension failed the declaration gate"; });
    }
}

void BuiltInFeatureLoader::loadSpaces() {
    loadSpacesFeature();
    // Its sections came, or went with a failed load: the resolution host places the next pass's
    // items into the sections as they stand now, not into the intake section.
    applySectionModel();
}

// Loads Spaces and then registers its default sections under its identifier. It leaves the
// resolution host alone; loadSpaces applies the sections after every way out of here.
void BuiltInFeatureLoader::loadSpacesFeature() {
    SectionRegistering& sections = *parts_.sections;
    // Declarations from an earlier load go first, so a reload does not register on top of them and
    // a failed load leaves none behind.
    sections.removeDeclarations(builtin::spaces);
    BuiltInRequest spaces = request(BuiltInFeatures::row(builtin::spaces));
    const auto candidate = parts_.candidates->candidate(spaces);
    // The provider's name comes from the candidate's manifest, which is why this does not go
    // through loadFeature. It is recorded before the load and stays even if the load fails.
    if (candidate) {
        (*parts_.sectionProviderNames)[builtin::spaces] = candidate->manifest.name;
    }
    const ActivationStatus status = candidate ? parts_.scanner->loadBundled(*candidate)
                                              : ActivationStatus::failedToLoad("not built");
    if (status != ActivationStatus::active()) {
        platform::debugLog(
            [&] { return "spaces extension load did not activate: " + status.description(); });
        return;
    }
    for (const auto& section : SpacesSectionDefaults::registrations()) {
        try {
            sections.registerSection(section.affinity, section.displayName, section.anchor,
                                     builtin::spaces);
        } catch (const std::exception& refusal) {
            platform::debugLog([&] {
                return std::string(
                           "spaces section registration refused, failing the activation: ") +
                       refusal.what();
            });
            // All or nothing: if the second section is refused, the first is already registered,
            // so every declaration is removed and the extension deactivated with it.
            sections.removeDeclarations(builtin::spaces);
            (void)parts_.loader->deactivate(builtin::spaces);
            return;
        }
    }
    if (!sections.enforceDeclaration(builtin::spaces, *parts_.loader)) {
        platform::debugLog("spaces extension failed the declaration gate");
    }
}

void BuiltInFeatureLoader::applySectionModel() {
    // Once the settings exist, the sections come from the stored order and justify setting, so a
    // feature withdrawn and restored (Spaces from the Extensions page) keeps what the user set.
    const auto settings = parts_.settingsCoordinator.lock();
    parts_.resolution->applySections(settings ? settings->assembleSections()
                                              : defaultSections(*parts_.sections));
}

void BuiltInFeatureLoader::withdrawSpaceSections() {
    // The declarations must be gone before the model is applied, or the withdrawn sections would
    // be placed again.
    parts_.sections->removeDeclarations(builtin::spaces);
    applySectionModel();
    // A source withdrawn or registered again announces nothing: the desktops' items leave the
    // bar, and come back, only with a pass that resolves every source.
    parts_.bar.refreshFromSpaceChange();
}

// The two strategies differ only in the flavour they group with. reloadSourceExtensions later
// looks one of them up by the identifier given here.
void BuiltInFeatureLoader::registerGroupingStrategies() {
    (void)parts_.grouping->registerStrategy(builtin::groupingAppIcon, "One icon per app", [] {
        return GroupingSourceExtension::coreByAppStrategy(GroupFlavour::singleIcon);
    });
    (void)parts_.grouping->registerStrategy(builtin::groupingAppStack, "A stack per app", [] {
        return GroupingSourceExtension::coreByAppStrategy(GroupFlavour::overlap);
    });
}

// Runs as the compaction row's afterBuiltInLoad step, so only when the built-ins are loaded
// together; restoring the feature later does not register the strategies a second time.
void BuiltInFeatureLoader::registerCompactionStrategies() {
    CompactionStrategyRegistry& compaction = *parts_.compaction;
    (void)compaction.registerStrategy(std::make_shared<OverlapCompactionStrategy>());
    (void)compaction.registerStrategy(std::make_shared<ShrinkIconsCompactionStrategy>());
    (void)compaction.registerStrategy(std::make_shared<RemoveLabelsCompactionStrategy>());
    (void)compaction.registerStrategy(std::make_shared<HardItemCapCompactionStrategy>());
}

// Only the logged and failure-logged kinds reach the afterActive step at the end; the other kinds
// return from inside the switch.
void BuiltInFeatureLoader::reloadFeature(const BuiltInFeature& feature) {
    const std::string failureLine =
        std::string(feature.name) + " extension load did not activate: ";
    ActivationStatus status = ActivationStatus::active();
    switch (feature.load) {
    case BuiltInLoad::quiet:
        if (const auto candidate = parts_.candidates->candidate(request(feature))) {
            (void)parts_.scanner->loadBundled(*candidate);
        }
        return;
    case BuiltInLoad::logged:
        status = loadFeature(request(feature), failureLine);
        break;
    case BuiltInLoad::failureLogged:
        // The empty line silences loadFeature, so that only a failed load is logged here and any
        // other inactive status passes without a line.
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
        if (const auto chrome = parts_.chromeCoordinator.lock()) {
            chrome->loadChromeExtension();
        }
        return;
    case BuiltInLoad::sourceChoice:
        if (const auto settings = parts_.settingsCoordinator.lock()) {
            settings->reloadSourceExtensions();
        }
        return;
    }
    // The unresponsive mark uses this to start its monitor, at startup and again on each restore,
    // but not when its load failed.
    if (status == ActivationStatus::active() && feature.afterActive) {
        (parts_.bar.*feature.afterActive)();
    }
}

ActivationStatus BuiltInFeatureLoader::loadChromeFeature(const ChromeConfig& config) {
    const auto& feature = BuiltInFeatures::row(builtin::chrome);
    BuiltInRequest chrome = request(feature);
    // Replaces the chrome that the row's reader put into the request: the given configuration
    // counts, with the launch's overrides laid over it.
    chrome.chrome = config.applying(parts_.launch.chromeOverride());
    return loadFeature(std::move(chrome),
                       std::string(feature.name) + " extension load did not activate: ");
}

void BuiltInFeatureLoader::loadBuiltInExtensions() {
    registerBuiltInLifecycleHooks();
    // The token is kept so that unloadBuiltInExtensions can take the baseline bindings out again.
    baselineBindingToken_ = parts_.bindings->registerBindings(HostInputBindings::baseline());
    const BuiltInFeatureBar& bar = parts_.bar;
    for (const auto& feature : BuiltInFeatures::table()) {
        // The window source, the grouping source and the shortcuts are skipped here, though they
        // have lifecycle hooks and are deactivated at the stop like the rest.
        if (!feature.loadedWithBuiltIns) {
            continue;
        }
        if (feature.beforeBuiltInLoad) {
            (bar.*feature.beforeBuiltInLoad)();
        }
        reloadFeature(feature);
        // Runs whether or not the feature became active, unlike afterActive.
        if (feature.afterBuiltInLoad) {
            (bar.*feature.afterBuiltInLoad)();
        }
    }
}

void BuiltInFeatureLoader::unloadBuiltInExtensions() {
    if (baselineBindingToken_) {
        baselineBindingToken_->dispose();
        // Cleared after disposal, so a second unload does not dispose of the same token again.
        baselineBindingToken_.reset();
    }
    const BuiltInFeatureBar& bar = parts_.bar;
    for (const auto* feature : BuiltInFeatures::inStopOrder()) {
        // The step comes before the deactivation: the unresponsiveness monitor, for one, is
        // stopped while its mark is still loaded.
        if (feature->beforeStop) {
            (bar.*feature->beforeStop)();
        }
        (void)parts_.loader->deactivate(*feature->id);
    }
}

// No identifier means the plain window source. The launch overlay has three states: unset leaves
// the choice to the settings, false forces no grouping, and true forces grouping.
std::optional<std::string> BuiltInFeatureLoader::activeGroupingStrategyID() const {
    const auto reader = parts_.settings->reader(builtin::groupingSettings);
    const auto stored =
        reader->textValue(std::string(GroupingSettingsExtension::groupingChoiceSettingsKey));
    const auto legacy =
        reader->boolValue(std::string(GroupingSettingsExtension::groupByAppSettingsKey));
    // Both the stored strategy identifier and the older group-by-app switch are handed over, and
    // resolvedStrategyID settles which of them counts.
    const auto chosen = GroupingSettingsExtension::resolvedStrategyID(stored, legacy);
    if (!launchGroupedOverlay_) {
        return chosen;
    }
    if (!*launchGroupedOverlay_) {
        return std::nullopt;
    }
    // With the overlay true and a stack per app chosen, the stack is kept; with nothing chosen,
    // the default strategy is used, so the result is never empty here.
    return chosen ? chosen : std::string(GroupingSettingsExtension::defaultStrategyID);
}

// Swaps between the two sources: the one not chosen is deactivated and its section declarations
// removed before the chosen one is loaded, so the two do not both supply the windows.
void BuiltInFeatureLoader::reloadSourceExtensions() {
    BarShape& shape = *parts_.shape;
    const auto strategyID = activeGroupingStrategyID();
    shape.groupedActive = strategyID.has_value();
    const std::string& retired = shape.groupedActive ? builtin::windows : builtin::grouping;
    (void)parts_.loader->deactivate(retired);
    parts_.sections->removeDeclarations(retired);

    BuiltInRequest source =
        request(BuiltInFeatures::row(shape.groupedActive ? builtin::grouping : builtin::windows));
    if (shape.groupedActive) {
        // The identifier is certain to be there, since groupedActive was set from its presence
        // above.
        source.strategy = parts_.grouping->strategy(*strategyID);
    }
    const std::string id = source.id;
    const auto candidate = parts_.candidates->candidate(source);
    const ActivationStatus status = candidate ? parts_.scanner->loadBundled(*candidate)
                                              : ActivationStatus::failedToLoad("not built");
    // Only a failed load stops here; any other status goes on to the declaration gate.
    if (status.is<ActivationStatus::FailedToLoad>()) {
        platform::debugLog(
            [&] { return "source extension load did not activate: " + status.description(); });
        return;
    }
    const auto targets = shape.groupedActive ? GroupingSourceExtension::sectionTargets()
                                             : WindowSourceExtension::sectionTargets();
    if (!passesDeclarationGate(id, targets)) {
        platform::debugLog(
            [&] { return "source extension " + id + " failed the declaration gate"; });
    }
}

void BuiltInFeatureLoader::applyLaunchGroupedChoice() {
    if (const auto choice = parts_.launch.groupedChoice()) {
        // A launch that states no choice leaves the overlay as it was, and the settings decide.
        launchGroupedOverlay_ = *choice;
    }
}

// Asking for the state already shown changes nothing, and a launch overlay then stays in force.
void BuiltInFeatureLoader::setGrouping(bool grouped) {
    if (grouped == parts_.shape->groupedActive) {
        return;
    }
    // The user's own choice from here on: the launch's value no longer stands over it.
    launchGroupedOverlay_.reset();
    // The overlay has to be cleared before this call. After a launch with grouping forced on, a
    // user turning it off would otherwise still get a strategy from activeGroupingStrategyID.
    if (const auto settings = parts_.settingsCoordinator.lock()) {
        settings->setGrouping(grouped);
    }
}

} // namespace vorlane
