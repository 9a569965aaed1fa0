// The built-in features' table: one row per feature, giving its identity, how the bar loads it
// and what it runs around the load, the settings and parts of the bar its request reads, the
// maker of its candidate, and its places in the scanner's actions and in the bar's stop; and the
// part of the controller that loads the rows (`BuiltInFeatureLoader`). A new built-in feature is
// one row; a feature whose request needs a part of the bar no row reads yet adds a slot to
// `BuiltInFeatureBar` too.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Sources/Applications/RecentApplicationsReader.h"
#include "Sources/Files/FileProbe.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"
#include "Vorlane/Controller/BuiltInCandidates.h"
#include "Vorlane/Controller/LaunchOverrides.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class ChromeCoordinating;
class ExtensionLoader;
class ExtensionScanning;
class InputBindingUnionRegistry;
class ResolutionHost;
class SectionRegistering;
class SettingsCoordinating;
class SettingsStore;
struct BarShape;
namespace platform {
class Disposable;
} // namespace platform

// A setting of one extension as text, read when the callback runs; absent once the controller
// is gone, which each callback turns into its own fallback.
using SettingReading = std::function<std::optional<std::optional<std::string>>()>;

// What a feature's row may ask of the bar, bound by the controller. Every slot holds the
// controller weakly: a reading answers its fallback, and a step does nothing, once it is gone.
struct BuiltInFeatureBar {
    // Settings: read each time the callback runs, or once, now.
    std::function<SettingReading(std::string extensionID, std::string key)> setting;
    std::function<std::optional<std::string>(const std::string& extensionID,
                                             const std::string& key)>
        settingNow;

    // The bar's parts a request hands on.
    std::function<std::set<std::string>()> focusExcluded;
    std::function<std::set<std::string>()> focusConcealed;
    std::function<bool(const std::string& bundleID)> isKeptInBar;
    std::function<void(std::optional<std::string> notice)> setVolumeEjectFailureNotice;
    std::function<void(std::optional<std::string> notice)> setLinkOpenFailureNotice;
    std::shared_ptr<CompactionStrategyRegistry> compaction;
    std::function<std::vector<GroupingStrategyRow>()> groupingStrategyRows;
    std::function<SettingsBag(const std::string& groupIdentity)> userGroupKnobs;
    std::function<ChromeConfig()> launchChrome;

    // The steps a row runs around its load, its withdrawal and its restoration.
    std::function<void()> registerAppCommands;
    std::function<void()> registerCompactionStrategies;
    std::function<void()> registerGroupingStrategies;
    std::function<void()> installChromeLaunchHooks;
    std::function<void()> startUnresponsivenessMonitor;
    std::function<void()> stopUnresponsivenessMonitor;
    std::function<void()> withdrawSpaceSections;
    std::function<void()> refreshFromSpaceChange;
    std::function<void()> removeKeymapMonitor;
    std::function<void()> installKeymapMonitor;
};

// What the program's candidates are made with, besides the request.
struct BuiltInMakerInputs {
    std::shared_ptr<FileProbe> files;
    std::shared_ptr<RecentApplicationsReader> recentApplications;
    // Without it the application commands are not built.
    ApplicationVerbsMenu::StateReader applicationState;
};

// How the controller loads a feature. Each logged load writes "<name> extension load did not
// activate: " and the status when the status is not active.
enum class BuiltInLoad {
    // Loaded; its status is not logged.
    quiet,
    logged,
    // Only a failure to load is logged.
    failureLogged,
    // Logged, then the section declaration gate over the row's section targets.
    itemSource,
    // Logged, then the Spaces sections are registered, then the gate.
    spaces,
    // Through the chrome coordinator, with the chrome configuration it holds.
    chrome,
    // The window source or the grouping source, whichever the grouping choice asks for.
    sourceChoice,
};

using BuiltInBarStep = std::function<void()> BuiltInFeatureBar::*;

struct BuiltInFeature {
    const std::string* id = nullptr;
    // The item source of a source feature.
    const std::string* sourceID = nullptr;
    // The feature as its log lines name it.
    std::string_view name;
    BuiltInLoad load = BuiltInLoad::logged;
    std::vector<std::string> (*sectionTargets)() = nullptr;
    // False for the features the bar loads later than its built-in load (the shortcuts with the
    // keymap monitor, the sources with the configuration).
    bool loadedWithBuiltIns = true;
    // Fills the request's fields the feature is given.
    void (*read)(BuiltInRequest& request, const BuiltInFeatureBar& bar) = nullptr;
    // The candidate, or nothing while the feature's extension is not built.
    std::optional<ExtensionCandidate> (*make)(const BuiltInRequest& request,
                                              const BuiltInMakerInputs& inputs) = nullptr;
    // Run with the built-in load, before and after this feature's load, whatever its status.
    BuiltInBarStep beforeBuiltInLoad = nullptr;
    BuiltInBarStep afterBuiltInLoad = nullptr;
    // Run after a load that answered active.
    BuiltInBarStep afterActive = nullptr;
    // When the user turns the feature off (after it is deactivated), and after it is loaded
    // again when they turn it on.
    BuiltInBarStep onWithdraw = nullptr;
    BuiltInBarStep afterRestore = nullptr;
    // Run when the bar stops, before the feature is deactivated.
    BuiltInBarStep beforeStop = nullptr;
    // Where the scanner registers the feature's withdraw and restore actions, lowest rank first,
    // a rank's features in the table's order: Spaces leads (0), the features before the item
    // sources follow (1), then the launchers and the launching (2), then every other (3).
    int hookRank = 1;
    // Where the bar's stop deactivates the feature, lowest rank first, a rank's features in the
    // table's order: the window sources first (0), then the tower, the materials, the previews
    // and the compaction (1), the focus, the application commands and the shortcuts (2), every
    // other (3), and the chrome last (4).
    int stopRank = 3;
};

namespace BuiltInFeatures {

// Every feature, in the order of the built-in load.
std::span<const BuiltInFeature> table();
// Every feature in the order their withdraw and restore actions are registered: by their rows'
// `hookRank`, each rank in the table's order.
std::vector<const BuiltInFeature*> inHookOrder();
// Every feature in the order the bar's stop deactivates them: by their rows' `stopRank`, each
// rank in the table's order.
std::vector<const BuiltInFeature*> inStopOrder();
const BuiltInFeature* find(std::string_view id);
// The row of a feature the table holds; throws `std::logic_error` for any other identifier.
const BuiltInFeature& row(std::string_view id);

} // namespace BuiltInFeatures

// What the loader works on: where the features' candidates come from and are loaded, the
// registries and stores their loads fill and read, the rows' view of the bar, and the coordinators
// and launch values it asks, the coordinators held weakly.
struct BuiltInLoaderParts {
    std::shared_ptr<BuiltInCandidates> candidates;
    std::shared_ptr<ExtensionScanning> scanner;
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<SectionRegistering> sections;
    // The name of the extension that provides each section's declarations, by its identifier.
    std::shared_ptr<std::map<std::string, std::string>> sectionProviderNames;
    std::shared_ptr<GroupingStrategyRegistry> grouping;
    std::shared_ptr<CompactionStrategyRegistry> compaction;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<BarShape> shape;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<InputBindingUnionRegistry> bindings;
    std::weak_ptr<SettingsCoordinating> settingsCoordinator;
    std::weak_ptr<ChromeCoordinating> chromeCoordinator;
    // This launch's overrides: its chrome override and grouping choice, read at each use.
    LaunchOverrides::Launch launch;
    // The slots a row reaches the rest of the bar through; the loader fills the steps that are
    // its own (the strategies' registration, the Spaces sections' withdrawal).
    BuiltInFeatureBar bar;
};

// Loads the built-in features as the table's rows say: all of them with the bar's start, one
// again when the user restores it, the chrome wearing a configuration, and the window source or
// the grouping source as the grouping choice asks; applies the section declaration gate to the
// item sources and the section model to the resolution host; and deactivates them all in the
// stop's order. Main thread only. Made through create(): the scanner's restore actions hold it
// weakly and do nothing once it is gone.
class BuiltInFeatureLoader final : public std::enable_shared_from_this<BuiltInFeatureLoader> {
public:
    static std::shared_ptr<BuiltInFeatureLoader> create(BuiltInLoaderParts parts);

    BuiltInFeatureLoader(const BuiltInFeatureLoader&) = delete;
    BuiltInFeatureLoader& operator=(const BuiltInFeatureLoader&) = delete;

    // The section model of the sections the registry holds now, before any settings order them.
    static SectionModel defaultSections(SectionRegistering& sections);

    // The baseline input bindings, then every feature the table loads with the built-ins, each
    // with the steps its row runs around its load; the scanner's withdraw and restore actions
    // are registered first.
    void loadBuiltInExtensions();
    // Runs each feature's step before the stop and deactivates it, in the stop's order, after
    // the baseline bindings are disposed.
    void unloadBuiltInExtensions();
    // Whether the baseline bindings are registered: from the built-in load to the unload.
    bool holdsBaselineBindings() const { return baselineBindingToken_ != nullptr; }

    // The feature's load step, as its row says; logs as the row says.
    void reloadFeature(const BuiltInFeature& feature);
    // Loads the chrome feature wearing `config` with this launch's chrome overrides; logs a
    // status other than active.
    ActivationStatus loadChromeFeature(const ChromeConfig& config);
    // The window source, or the grouping source when the grouping settings ask for one, loaded
    // afresh through the scanner and gated by its section declaration.
    void reloadSourceExtensions();

    // Grouping by application. A change goes through the settings as a user's write; asking for
    // what is already in force changes nothing, so the launch choice applied at start is never
    // applied a second time.
    void setGrouping(bool grouped);
    // The launch's grouping choice, applied as a launch value: written into the live grouping
    // settings only, recording no undo step and scheduling no save.
    void applyLaunchGroupedChoice();

private:
    explicit BuiltInFeatureLoader(BuiltInLoaderParts parts);

    void registerBuiltInLifecycleHooks();
    // The request of a feature, with the rows' view of the bar.
    BuiltInRequest request(const BuiltInFeature& feature) const;
    // Loads one built-in feature; logs the line of a status other than active. Answers the
    // status; a feature whose extension is not built fails to load as "not built".
    ActivationStatus loadFeature(BuiltInRequest request, const std::string& failureLine);
    // Loads a source feature, then applies the declaration gate to an active one.
    void loadSourceFeature(BuiltInRequest request, const std::string& name,
                           const std::vector<std::string>& targets);
    bool passesDeclarationGate(const std::string& extensionID,
                               const std::vector<std::string>& targets);
    // Loads the Spaces feature with its sections, then applies the section model.
    void loadSpaces();
    void loadSpacesFeature();
    // Hands the resolution host the section model; the next pass uses it.
    void applySectionModel();
    void withdrawSpaceSections();
    void registerGroupingStrategies();
    // The four built-in compaction strategies, for the life of the program.
    void registerCompactionStrategies();
    // The grouping strategy in force: the launch's choice while it stands, else the grouping
    // settings'; none when the bar is not grouped.
    std::optional<std::string> activeGroupingStrategyID() const;

    BuiltInLoaderParts parts_;
    // The launch's grouping choice, standing over the settings until the user picks grouping.
    std::optional<bool> launchGroupedOverlay_;
    std::shared_ptr<platform::Disposable> baselineBindingToken_;
};

} // namespace vorlane
