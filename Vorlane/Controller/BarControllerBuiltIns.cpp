// The built-in features loaded as extensions, in their fixed order, with the section declaration
// gate of item sources and the actions that withdraw and restore a feature; and the choice
// between the window source and the grouping source.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/HostInputBindings.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Logging/DebugLog.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Applications/LaunchingExtension.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Composition/GroupingSourceExtension.h"
#include "Sources/Composition/WindowSourceExtension.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Sources/Files/LinkSourceExtension.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Trash/TrashSourceExtension.h"
#include "Sources/Volumes/VolumeSourceExtension.h"
#include "Sources/Windows/MinimizedMarkStyle.h"
#include "Vorlane/Controller/FocusModeController.h"

#include <functional>
#include <tuple>
#include <utility>

namespace vorlane {
namespace {

// True only for the text "true"; absent reads false.
bool onlyTrue(const std::optional<std::string>& stored) {
    return stored == "true";
}

// False only for the text "false"; absent reads true.
bool unlessFalse(const std::optional<std::string>& stored) {
    return stored != "false";
}

// A setting of one extension as text, read when the callback runs; absent once the controller
// is gone, which each callback turns into its own fallback.
using SettingReading = std::function<std::optional<std::optional<std::string>>()>;
using SettingReader = std::function<SettingReading(std::string extensionID, std::string key)>;

// The extension id and, for a source, its item source id.
std::pair<std::string, std::string> builtInIdentity(BuiltInFeature feature) {
    switch (feature) {
    case BuiltInFeature::hoverTower:
        return {builtin::hoverTower, {}};
    case BuiltInFeature::materials:
        return {builtin::materials, {}};
    case BuiltInFeature::previews:
        return {builtin::previews, {}};
    case BuiltInFeature::focus:
        return {builtin::focus, {}};
    case BuiltInFeature::applicationVerbs:
        return {builtin::applicationVerbs, {}};
    case BuiltInFeature::shortcuts:
        return {builtin::shortcuts, {}};
    case BuiltInFeature::compaction:
        return {builtin::compaction, {}};
    case BuiltInFeature::groupMembership:
        return {builtin::groupMembership, {}};
    case BuiltInFeature::fullscreenSignifier:
        return {builtin::fullscreen, {}};
    case BuiltInFeature::windowCountBadge:
        return {builtin::windowCount, {}};
    case BuiltInFeature::notificationBadge:
        return {builtin::notifications, {}};
    case BuiltInFeature::browserProfileBadge:
        return {builtin::browserProfile, {}};
    case BuiltInFeature::launchingMark:
        return {builtin::launchingMark, {}};
    case BuiltInFeature::unresponsiveMark:
        return {builtin::unresponsiveMark, {}};
    case BuiltInFeature::groupingSettings:
        return {builtin::groupingSettings, {}};
    case BuiltInFeature::trash:
        return {builtin::trash, builtin::trashSource};
    case BuiltInFeature::launchers:
        return {builtin::launchers, builtin::launcherSource};
    case BuiltInFeature::recentApplications:
        return {builtin::recentApplications, builtin::recentApplicationsSource};
    case BuiltInFeature::launching:
        return {builtin::launching, builtin::launchingSource};
    case BuiltInFeature::documents:
        return {builtin::documents, builtin::documentSource};
    case BuiltInFeature::volumes:
        return {builtin::volumes, builtin::volumeSource};
    case BuiltInFeature::links:
        return {builtin::links, builtin::linkSource};
    case BuiltInFeature::folders:
        return {builtin::folders, builtin::folderSource};
    case BuiltInFeature::spaces:
        return {builtin::spaces, builtin::spacesSource};
    case BuiltInFeature::flexLayout:
        return {builtin::flexLayout, {}};
    case BuiltInFeature::chrome:
        return {builtin::chrome, {}};
    case BuiltInFeature::windowSource:
        return {builtin::windows, builtin::windowSource};
    case BuiltInFeature::groupingSource:
        return {builtin::grouping, builtin::groupingSource};
    }
    return {};
}

// Off unless the stored text is "true".
std::function<bool()> enabledOnlyWhenTrue(const SettingReading& stored) {
    return [stored] {
        const auto text = stored();
        return text && onlyTrue(*text);
    };
}

// On unless the stored text is "false" (and on without a controller to ask).
std::function<bool()> enabledUnlessFalse(const SettingReading& stored) {
    return [stored] {
        const auto text = stored();
        return !text || unlessFalse(*text);
    };
}

void addFullscreenSignifierReadings(BuiltInRequest& request, const SettingReader& reading) {
    const auto style = reading(builtin::fullscreen,
                               std::string(FullscreenSignifierExtension::minimizedMarkConfigKey));
    request.hiddenStates = [style]() -> TextSet {
        const auto stored = style();
        if (!stored) {
            return {};
        }
        return hiddenSignifyStates(*stored == "none" ? MinimizedMarkStyle::hidden
                                                     : MinimizedMarkStyle::dim);
    };
}

void addLauncherReadings(BuiltInRequest& request, const SettingReader& reading) {
    const auto arrangement =
        reading(builtin::launchers, std::string(LauncherExtension::arrangementConfigKey));
    request.arrangement = [arrangement] {
        const auto stored = arrangement();
        return stored ? LauncherExtension::arrangement(*stored) : LauncherArrangement::ownSection;
    };
}

void addRecentApplicationReadings(BuiltInRequest& request, const SettingReader& reading) {
    request.isEnabled = enabledOnlyWhenTrue(reading(builtin::recentApplications, "enabled"));
    const auto count = reading(builtin::recentApplications, "count");
    request.limit = [count]() -> std::int64_t {
        const auto stored = count();
        return stored ? RecentApplicationsExtension::count(*stored) : 0;
    };
}

void addFolderReadings(BuiltInRequest& request, const SettingReader& reading) {
    request.isEnabled = enabledUnlessFalse(reading(builtin::folders, "enabled"));
    request.isRevealOnHoverEnabled = enabledUnlessFalse(reading(builtin::folders, "revealOnHover"));
    const auto entries = reading(builtin::folders, "maxEntries");
    request.maxEntries = [entries]() -> std::int64_t {
        const auto stored = entries();
        return stored ? FolderSourceExtension::maxEntries(*stored) : 15;
    };
    const auto sortKey = reading(builtin::folders, "sortKey");
    request.defaultSortKey = [sortKey] {
        const auto stored = sortKey();
        return stored ? FolderSourceExtension::sortKey(*stored) : FolderSortKey::name;
    };
    const auto direction = reading(builtin::folders, "sortDirection");
    request.defaultSortDirection = [direction] {
        const auto stored = direction();
        return stored ? FolderSourceExtension::sortDirection(*stored)
                      : FolderSortDirection::ascending;
    };
    const auto presentation = reading(builtin::folders, "presentation");
    request.defaultPresentation = [presentation] {
        const auto stored = presentation();
        return stored ? FolderSourceExtension::presentation(*stored) : FolderPresentation::list;
    };
}

} // namespace

void BarController::registerBuiltInLifecycleHooks() {
    const std::weak_ptr<BarController> weak = weak_from_this();
    const auto restore = [weak](BuiltInFeature feature) {
        return [weak, feature] {
            if (auto self = weak.lock()) {
                self->reloadFeature(feature);
            }
        };
    };
    const auto nothing = [] {};
    scanner_->registerBundledLifecycleHooks(
        builtin::spaces,
        [weak] {
            if (auto self = weak.lock()) {
                self->sectionRegistry_->removeDeclarations(builtin::spaces);
                self->applySectionModel();
                // A source withdrawn or registered again announces nothing: the desktops' items
                // leave the bar, and come back, only with a pass that resolves every source.
                self->renderCoordinator_->refreshFromSpaceChange();
            }
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->reloadFeature(BuiltInFeature::spaces);
                self->renderCoordinator_->refreshFromSpaceChange();
            }
        });
    scanner_->registerBundledLifecycleHooks(builtin::hoverTower, nothing,
                                            restore(BuiltInFeature::hoverTower));
    const std::vector<std::pair<const std::string*, BuiltInFeature>> plain{
        {&builtin::materials, BuiltInFeature::materials},
        {&builtin::previews, BuiltInFeature::previews},
        {&builtin::focus, BuiltInFeature::focus},
        {&builtin::applicationVerbs, BuiltInFeature::applicationVerbs},
        {&builtin::compaction, BuiltInFeature::compaction},
        {&builtin::groupMembership, BuiltInFeature::groupMembership},
        {&builtin::fullscreen, BuiltInFeature::fullscreenSignifier},
        {&builtin::windowCount, BuiltInFeature::windowCountBadge},
        {&builtin::notifications, BuiltInFeature::notificationBadge},
        {&builtin::browserProfile, BuiltInFeature::browserProfileBadge},
        {&builtin::launchingMark, BuiltInFeature::launchingMark},
    };
    for (const auto& [id, feature] : plain) {
        scanner_->registerBundledLifecycleHooks(*id, nothing, restore(feature));
    }
    scanner_->registerBundledLifecycleHooks(
        builtin::unresponsiveMark,
        [weak] {
            if (auto self = weak.lock(); self && self->services_.stopUnresponsivenessMonitor) {
                self->services_.stopUnresponsivenessMonitor();
            }
        },
        restore(BuiltInFeature::unresponsiveMark));
    const std::vector<std::pair<const std::string*, BuiltInFeature>> sources{
        {&builtin::groupingSettings, BuiltInFeature::groupingSettings},
        {&builtin::launchers, BuiltInFeature::launchers},
        {&builtin::launching, BuiltInFeature::launching},
        {&builtin::trash, BuiltInFeature::trash},
        {&builtin::recentApplications, BuiltInFeature::recentApplications},
        {&builtin::documents, BuiltInFeature::documents},
        {&builtin::folders, BuiltInFeature::folders},
        {&builtin::links, BuiltInFeature::links},
        {&builtin::volumes, BuiltInFeature::volumes},
        {&builtin::flexLayout, BuiltInFeature::flexLayout},
        {&builtin::chrome, BuiltInFeature::chrome},
    };
    for (const auto& [id, feature] : sources) {
        scanner_->registerBundledLifecycleHooks(*id, nothing, restore(feature));
    }
    const auto reloadSources = [weak] {
        if (auto self = weak.lock()) {
            self->settingsCoordinator_->reloadSourceExtensions();
        }
    };
    scanner_->registerBundledLifecycleHooks(builtin::windows, nothing, reloadSources);
    scanner_->registerBundledLifecycleHooks(builtin::grouping, nothing, reloadSources);
    // The shortcuts stop with their feature and come back with it.
    scanner_->registerBundledLifecycleHooks(
        builtin::shortcuts,
        [weak] {
            if (auto self = weak.lock()) {
                self->removeKeymapMonitor();
            }
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->loadShortcutsExtension();
                self->installKeymapMonitor();
            }
        });
}

BuiltInRequest BarController::request(BuiltInFeature feature) const {
    const std::weak_ptr<const BarController> weak = weak_from_this();
    const SettingReader reading = [weak](std::string extensionID, std::string key) {
        return SettingReading(
            [weak, extensionID = std::move(extensionID),
             key = std::move(key)]() -> std::optional<std::optional<std::string>> {
                if (auto self = weak.lock()) {
                    return self->settingText(extensionID, key);
                }
                return std::nullopt;
            });
    };
    BuiltInRequest request;
    request.feature = feature;
    std::tie(request.id, request.sourceID) = builtInIdentity(feature);
    switch (feature) {
    case BuiltInFeature::focus:
        request.addModifier = settingText(builtin::focus, "addModifier");
        request.isEnabled = enabledOnlyWhenTrue(reading(builtin::focus, "enabled"));
        request.isMarkingConcealed = enabledUnlessFalse(reading(builtin::focus, "markConcealed"));
        request.excluded = [weak] {
            const auto self = weak.lock();
            return self && self->focusMode_ ? self->focusMode_->excludedBundleIDs()
                                            : std::set<std::string>{};
        };
        request.concealed = [weak] {
            const auto self = weak.lock();
            return self && self->focusMode_ ? self->focusMode_->concealedBundleIDs()
                                            : std::set<std::string>{};
        };
        break;
    case BuiltInFeature::applicationVerbs:
        request.isKept = [weak](const std::string& bundleID) {
            auto self = weak.lock();
            return self && KeptApplications::isKept(self->membershipStore_->current(
                                                        builtin::launcherSource, ContextKey{}),
                                                    bundleID);
        };
        break;
    case BuiltInFeature::compaction:
        request.compactionRegistry = compaction_;
        break;
    case BuiltInFeature::fullscreenSignifier:
        addFullscreenSignifierReadings(request, reading);
        break;
    case BuiltInFeature::windowCountBadge:
        request.chromeExtensionID = builtin::chrome;
        break;
    case BuiltInFeature::groupingSettings:
        request.strategyRows = grouping_->registeredRows();
        break;
    case BuiltInFeature::trash:
        request.onVolumeEjectFailed = [weak](const std::string& message) {
            if (auto self = weak.lock()) {
                self->settingsCoordinator_->setLastVolumeEjectFailureNotice("Could not eject: " +
                                                                            message);
            }
        };
        request.onVolumeEjectSucceeded = [weak] {
            if (auto self = weak.lock()) {
                self->settingsCoordinator_->setLastVolumeEjectFailureNotice(std::nullopt);
            }
        };
        break;
    case BuiltInFeature::launchers:
        addLauncherReadings(request, reading);
        break;
    case BuiltInFeature::recentApplications:
        addRecentApplicationReadings(request, reading);
        break;
    case BuiltInFeature::links:
        request.onOpenFailed = [weak](const std::string& url) {
            if (auto self = weak.lock()) {
                self->settingsCoordinator_->setLastLinkOpenFailureNotice(url +
                                                                         " could not be opened");
            }
        };
        request.onOpenSucceeded = [weak](const std::string&) {
            if (auto self = weak.lock()) {
                self->settingsCoordinator_->setLastLinkOpenFailureNotice(std::nullopt);
            }
        };
        request.isEnabled = enabledUnlessFalse(reading(request.id, "enabled"));
        break;
    case BuiltInFeature::documents:
    case BuiltInFeature::volumes:
        request.isEnabled = enabledUnlessFalse(reading(request.id, "enabled"));
        break;
    case BuiltInFeature::folders:
        addFolderReadings(request, reading);
        break;
    case BuiltInFeature::chrome:
        request.chrome = initialChromeConfig().applying(launchChromeOverride());
        break;
    default:
        break;
    }
    return request;
}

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
    sectionRegistry_->declareTargets(targets, extensionID);
    return sectionRegistry_->enforceDeclaration(extensionID, *loader_);
}

void BarController::loadSourceFeature(BuiltInRequest request, const std::string& name,
                                      const std::vector<std::string>& targets) {
    const std::string id = request.id;
    if (loadFeature(std::move(request), name + " extension load did not activate: ") !=
        ActivationStatus::active()) {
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
    sectionRegistry_->removeDeclarations(builtin::spaces);
    BuiltInRequest spaces = request(BuiltInFeature::spaces);
    const auto candidate = candidates_->candidate(spaces);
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
    if (!sectionRegistry_->enforceDeclaration(builtin::spaces, *loader_)) {
        platform::debugLog("spaces extension failed the declaration gate");
    }
}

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

void BarController::loadGroupMembershipExtension() {
    auto appearance = std::make_shared<GroupAppearanceRegistry>();
    const std::weak_ptr<BarController> weak = weak_from_this();
    appearance->registerShippedStrategies([weak](const std::string& groupIdentity) {
        if (auto self = weak.lock()) {
            for (const auto& record : self->userGroupStore_->records()) {
                if (record.identityToken == groupIdentity) {
                    return record.knobs;
                }
            }
        }
        return SettingsBag::empty();
    });
    BuiltInRequest membership = request(BuiltInFeature::groupMembership);
    membership.appearance = std::move(appearance);
    // Only a failure to load is reported for this feature.
    const ActivationStatus status = loadFeature(std::move(membership), "");
    if (status.is<ActivationStatus::FailedToLoad>()) {
        platform::debugLog([&] {
            return "group-membership extension load did not activate: " + status.description();
        });
    }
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

void BarController::keepUntilStop(std::shared_ptr<platform::Disposable> token) {
    if (token) {
        commandTokens_.push_back(std::move(token));
    }
}

void BarController::reinstallKeymapMonitor() {
    (void)loader_->deactivate(builtin::shortcuts);
    loadShortcutsExtension();
    installKeymapMonitor();
}

void BarController::reloadFeature(BuiltInFeature feature) {
    switch (feature) {
    case BuiltInFeature::hoverTower: {
        const auto candidate = candidates_->candidate(request(feature));
        if (candidate) {
            (void)scanner_->loadBundled(*candidate);
        }
        return;
    }
    case BuiltInFeature::materials:
        loadFeature(request(feature), "material extension load did not activate: ");
        return;
    case BuiltInFeature::previews:
        loadFeature(request(feature), "preview extension load did not activate: ");
        return;
    case BuiltInFeature::focus:
        loadFeature(request(feature), "focus extension load did not activate: ");
        return;
    case BuiltInFeature::applicationVerbs:
        loadFeature(request(feature), "application-verbs extension load did not activate: ");
        return;
    case BuiltInFeature::compaction:
        loadFeature(request(feature), "compaction extension load did not activate: ");
        return;
    case BuiltInFeature::groupMembership:
        loadGroupMembershipExtension();
        return;
    case BuiltInFeature::fullscreenSignifier:
        loadFeature(request(feature), "fullscreen-signifier extension load did not activate: ");
        return;
    case BuiltInFeature::windowCountBadge:
        loadFeature(request(feature), "window-count badge extension load did not activate: ");
        return;
    case BuiltInFeature::notificationBadge:
        loadFeature(request(feature), "notifications badge extension load did not activate: ");
        return;
    case BuiltInFeature::browserProfileBadge:
        loadFeature(request(feature), "browser-profile badge extension load did not activate: ");
        return;
    case BuiltInFeature::launchingMark:
        loadFeature(request(feature), "app-starting mark extension load did not activate: ");
        return;
    case BuiltInFeature::unresponsiveMark:
        if (loadFeature(request(feature),
                        "app-not-responding mark extension load did not activate: ") ==
                ActivationStatus::active() &&
            services_.startUnresponsivenessMonitor) {
            services_.startUnresponsivenessMonitor();
        }
        return;
    case BuiltInFeature::groupingSettings:
        loadFeature(request(feature), "window-groups settings extension load did not activate: ");
        return;
    case BuiltInFeature::trash:
        loadSourceFeature(request(feature), "trash", TrashSourceExtension::sectionTargets());
        return;
    case BuiltInFeature::launchers:
        loadSourceFeature(request(feature), "launcher", LauncherExtension::sectionTargets());
        return;
    case BuiltInFeature::recentApplications:
        loadSourceFeature(request(feature), "recent-applications",
                          RecentApplicationsExtension::sectionTargets());
        return;
    case BuiltInFeature::launching:
        loadSourceFeature(request(feature), "launching", LaunchingExtension::sectionTargets());
        return;
    case BuiltInFeature::documents:
        loadSourceFeature(request(feature), "document", DocumentSourceExtension::sectionTargets());
        return;
    case BuiltInFeature::folders:
        loadSourceFeature(request(feature), "folder", FolderSourceExtension::sectionTargets());
        return;
    case BuiltInFeature::links:
        loadSourceFeature(request(feature), "link", LinkSourceExtension::sectionTargets());
        return;
    case BuiltInFeature::volumes:
        loadSourceFeature(request(feature), "volume", VolumeSourceExtension::sectionTargets());
        return;
    case BuiltInFeature::spaces:
        loadSpaces();
        return;
    case BuiltInFeature::flexLayout:
        loadFeature(request(feature), "flex layout extension load did not activate: ");
        return;
    case BuiltInFeature::chrome:
        chromeCoordinator_->loadChromeExtension();
        return;
    case BuiltInFeature::shortcuts:
        loadFeature(request(feature), "shortcuts extension load did not activate: ");
        return;
    case BuiltInFeature::windowSource:
    case BuiltInFeature::groupingSource:
        settingsCoordinator_->reloadSourceExtensions();
        return;
    }
}

ActivationStatus BarController::loadChromeFeature(const ChromeConfig& config) {
    BuiltInRequest chrome = request(BuiltInFeature::chrome);
    chrome.chrome = config.applying(launchChromeOverride());
    return loadFeature(std::move(chrome), "chrome extension load did not activate: ");
}

void BarController::setEdge(const DockEdge& edge) {
    shape_->edge = edge;
}

void BarController::loadBuiltInExtensions() {
    registerBuiltInLifecycleHooks();
    baselineBindingToken_ = bindings_->registerBindings(HostInputBindings::baseline());
    if (const auto tower = candidates_->candidate(request(BuiltInFeature::hoverTower))) {
        (void)scanner_->loadBundled(*tower);
    }
    reloadFeature(BuiltInFeature::materials);
    reloadFeature(BuiltInFeature::previews);
    reloadFeature(BuiltInFeature::focus);
    reloadFeature(BuiltInFeature::applicationVerbs);
    presetCoordinator_->registerAppCommands();
    reloadFeature(BuiltInFeature::compaction);
    registerCompactionStrategies();
    registerGroupingStrategies();
    reloadFeature(BuiltInFeature::groupMembership);
    reloadFeature(BuiltInFeature::fullscreenSignifier);
    reloadFeature(BuiltInFeature::windowCountBadge);
    reloadFeature(BuiltInFeature::notificationBadge);
    reloadFeature(BuiltInFeature::browserProfileBadge);
    reloadFeature(BuiltInFeature::launchingMark);
    reloadFeature(BuiltInFeature::unresponsiveMark);
    reloadFeature(BuiltInFeature::groupingSettings);
    reloadFeature(BuiltInFeature::trash);
    reloadFeature(BuiltInFeature::launchers);
    reloadFeature(BuiltInFeature::recentApplications);
    reloadFeature(BuiltInFeature::launching);
    reloadFeature(BuiltInFeature::documents);
    reloadFeature(BuiltInFeature::folders);
    reloadFeature(BuiltInFeature::links);
    reloadFeature(BuiltInFeature::volumes);
    reloadFeature(BuiltInFeature::spaces);
    reloadFeature(BuiltInFeature::flexLayout);
    chromeCoordinator_->installUITestLaunchHooks();
    chromeCoordinator_->loadChromeExtension();
}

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

void BarController::reloadSourceExtensions() {
    const auto strategyID = activeGroupingStrategyID();
    shape_->groupedActive = strategyID.has_value();
    const std::string& retired = shape_->groupedActive ? builtin::windows : builtin::grouping;
    (void)loader_->deactivate(retired);
    sectionRegistry_->removeDeclarations(retired);

    BuiltInRequest source = request(shape_->groupedActive ? BuiltInFeature::groupingSource
                                                          : BuiltInFeature::windowSource);
    if (shape_->groupedActive) {
        source.strategy = grouping_->strategy(*strategyID);
    }
    const std::string id = source.id;
    const auto candidate = candidates_->candidate(source);
    const ActivationStatus status =
        candidate ? scanner_->loadBundled(*candidate) : ActivationStatus::failedToLoad("not built");
    if (status.is<ActivationStatus::FailedToLoad>()) {
        platform::debugLog(
            [&] { return "source extension load did not activate: " + status.description(); });
        return;
    }
    const auto targets = shape_->groupedActive ? GroupingSourceExtension::sectionTargets()
                                               : WindowSourceExtension::sectionTargets();
    if (!passesDeclarationGate(id, targets)) {
        platform::debugLog(
            [&] { return "source extension " + id + " failed the declaration gate"; });
    }
}

void BarController::applyLaunchGroupedChoice() {
    if (const auto choice = launchGroupedChoice()) {
        launchGroupedOverlay_ = *choice;
    }
}

void BarController::setGrouping(bool grouped) {
    if (grouped == shape_->groupedActive) {
        return;
    }
    // The user's own choice from here on: the launch's value no longer stands over it.
    launchGroupedOverlay_.reset();
    settingsCoordinator_->setGrouping(grouped);
}

} // namespace vorlane
