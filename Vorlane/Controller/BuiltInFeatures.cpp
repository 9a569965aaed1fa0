// The built-in features' table and what each row reads and makes.
#include "Vorlane/Controller/BuiltInFeatures.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Platform/UI/Appearance.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Applications/LaunchingExtension.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Sources/Files/LinkSourceExtension.h"
#include "Sources/Trash/TrashSourceExtension.h"
#include "Sources/Volumes/VolumeSourceExtension.h"
#include "Sources/Windows/MinimizedMarkStyle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace vorlane {
namespace {

namespace bundled = BundledExtensionCandidates;
using Bar = BuiltInFeatureBar;
using Inputs = BuiltInMakerInputs;
using Request = BuiltInRequest;

// Off unless the stored text is "true" (and off without a controller to ask).
std::function<bool()> enabledOnlyWhenTrue(SettingReading stored) {
    return [stored = std::move(stored)] {
        const auto text = stored();
        return text && *text == "true";
    };
}

// On unless the stored text is "false" (and on without a controller to ask).
std::function<bool()> enabledUnlessFalse(SettingReading stored) {
    return [stored = std::move(stored)] {
        const auto text = stored();
        return !text || *text != "false";
    };
}

// The stored text read through `parse`, or `gone` without a controller to ask.
template <typename Value, typename Parse>
std::function<Value()> parsed(SettingReading stored, Parse parse, Value gone) {
    return [stored = std::move(stored), parse, gone]() -> Value {
        const auto text = stored();
        return text ? parse(*text) : gone;
    };
}

void readFocus(Request& r, const Bar& bar) {
    r.addModifier = bar.settingNow(builtin::focus, "addModifier");
    r.isEnabled = enabledOnlyWhenTrue(bar.setting(builtin::focus, "enabled"));
    r.isMarkingConcealed = enabledUnlessFalse(bar.setting(builtin::focus, "markConcealed"));
    r.excluded = bar.focusExcluded;
    r.concealed = bar.focusConcealed;
}

void readFullscreenSignifier(Request& r, const Bar& bar) {
    r.hiddenStates = parsed(
        bar.setting(builtin::fullscreen,
                    std::string(FullscreenSignifierExtension::minimizedMarkConfigKey)),
        [](const std::optional<std::string>& stored) {
            return hiddenSignifyStates(stored == "none" ? MinimizedMarkStyle::hidden
                                                        : MinimizedMarkStyle::dim);
        },
        TextSet{});
}

void readTrash(Request& r, const Bar& bar) {
    r.onVolumeEjectFailed = [notice = bar.setVolumeEjectFailureNotice](const std::string& name) {
        notice("Could not eject: " + name);
    };
    r.onVolumeEjectSucceeded = [notice = bar.setVolumeEjectFailureNotice] { notice(std::nullopt); };
}

void readLauncher(Request& r, const Bar& bar) {
    r.arrangement = parsed(
        bar.setting(builtin::launchers, std::string(LauncherExtension::arrangementConfigKey)),
        LauncherExtension::arrangement, LauncherArrangement::ownSection);
}

void readRecentApplications(Request& r, const Bar& bar) {
    r.isEnabled = enabledOnlyWhenTrue(bar.setting(builtin::recentApplications, "enabled"));
    r.limit = parsed(bar.setting(builtin::recentApplications, "count"),
                     RecentApplicationsExtension::count, std::int64_t{0});
}

// A source read only for whether the user keeps it on.
template <const std::string& id> void readEnabledUnlessFalse(Request& r, const Bar& bar) {
    r.isEnabled = enabledUnlessFalse(bar.setting(id, "enabled"));
}

void readFolders(Request& r, const Bar& bar) {
    const auto& id = builtin::folders;
    r.isEnabled = enabledUnlessFalse(bar.setting(id, "enabled"));
    r.isRevealOnHoverEnabled = enabledUnlessFalse(bar.setting(id, "revealOnHover"));
    r.maxEntries =
        parsed(bar.setting(id, "maxEntries"), FolderSourceExtension::maxEntries, std::int64_t{15});
    r.defaultSortKey =
        parsed(bar.setting(id, "sortKey"), FolderSourceExtension::sortKey, FolderSortKey::name);
    r.defaultSortDirection =
        parsed(bar.setting(id, "sortDirection"), FolderSourceExtension::sortDirection,
               FolderSortDirection::ascending);
    r.defaultPresentation = parsed(bar.setting(id, "presentation"),
                                   FolderSourceExtension::presentation, FolderPresentation::list);
}

void readLinks(Request& r, const Bar& bar) {
    r.isEnabled = enabledUnlessFalse(bar.setting(builtin::links, "enabled"));
    r.onOpenFailed = [notice = bar.setLinkOpenFailureNotice](const std::string& url) {
        notice(url + " could not be opened");
    };
    r.onOpenSucceeded = [notice = bar.setLinkOpenFailureNotice](const std::string&) {
        notice(std::nullopt);
    };
}

void readGroupMembership(Request& r, const Bar& bar) {
    auto appearance = std::make_shared<GroupAppearanceRegistry>();
    appearance->registerShippedStrategies(bar.userGroupKnobs);
    r.appearance = std::move(appearance);
}

std::optional<ExtensionCandidate> makeFocus(const Request& r, const Inputs&) {
    return bundled::focus(r.id, FocusExtension::addModifier(r.addModifier), r.isEnabled, r.excluded,
                          r.isMarkingConcealed, r.concealed);
}

std::optional<ExtensionCandidate> makeApplicationVerbs(const Request& r, const Inputs& inputs) {
    if (!inputs.applicationState) {
        return std::nullopt;
    }
    return bundled::applicationVerbs(r.id, inputs.applicationState, r.isKept);
}

std::optional<ExtensionCandidate> makeFolders(const Request& r, const Inputs& inputs) {
    return bundled::folder(r.id, r.sourceID,
                           bundled::FolderCallbacks{r.isEnabled, r.isRevealOnHoverEnabled,
                                                    r.maxEntries, r.defaultSortKey,
                                                    r.defaultSortDirection, r.defaultPresentation},
                           inputs.files);
}

// The features whose candidate takes the identifier and the request's `fields`.
template <auto make, auto... fields>
std::optional<ExtensionCandidate> byID(const Request& r, const Inputs&) {
    return make(r.id, r.*fields...);
}

// The item sources whose candidate takes their two identifiers and the request's `fields`.
template <auto make, auto... fields>
std::optional<ExtensionCandidate> bySourceID(const Request& r, const Inputs&) {
    return make(r.id, r.sourceID, r.*fields...);
}

// A request field handed one of the bar's parts as the controller bound it.
template <auto field, auto part> void handed(Request& r, const Bar& bar) {
    r.*field = bar.*part;
}

using enum BuiltInLoad;

const std::array rows{
    BuiltInFeature{.id = &builtin::hoverTower, .load = quiet, .make = byID<bundled::tower>},
    BuiltInFeature{
        .id = &builtin::materials,
        .name = "material",
        .make = [](const Request& r, const Inputs&) -> std::optional<ExtensionCandidate> {
            return bundled::material(r.id, [] {
                return platform::SystemAppearance::shared().color(
                    platform::SystemColor::windowBackground);
            });
        }},
    BuiltInFeature{.id = &builtin::previews, .name = "preview", .make = byID<bundled::preview>},
    BuiltInFeature{.id = &builtin::focus, .name = "focus", .read = readFocus, .make = makeFocus},
    BuiltInFeature{.id = &builtin::applicationVerbs,
                   .name = "application-verbs",
                   .read = handed<&Request::isKept, &Bar::isKeptInBar>,
                   .make = makeApplicationVerbs,
                   .afterBuiltInLoad = &Bar::registerAppCommands},
    BuiltInFeature{.id = &builtin::compaction,
                   .name = "compaction",
                   .read = handed<&Request::compactionRegistry, &Bar::compaction>,
                   .make = byID<bundled::compaction, &Request::compactionRegistry>,
                   .afterBuiltInLoad = &Bar::registerCompactionStrategies},
    BuiltInFeature{.id = &builtin::groupMembership,
                   .name = "group-membership",
                   .load = failureLogged,
                   .read = readGroupMembership,
                   .make = byID<bundled::groupMembership, &Request::appearance>,
                   .beforeBuiltInLoad = &Bar::registerGroupingStrategies},
    BuiltInFeature{.id = &builtin::fullscreen,
                   .name = "fullscreen-signifier",
                   .read = readFullscreenSignifier,
                   .make = byID<bundled::fullscreenSignifier, &Request::hiddenStates>},
    BuiltInFeature{.id = &builtin::windowCount,
                   .name = "window-count badge",
                   .read = [](Request& r, const Bar&) { r.chromeExtensionID = builtin::chrome; },
                   .make = byID<bundled::windowCountBadge, &Request::chromeExtensionID>},
    BuiltInFeature{.id = &builtin::notifications,
                   .name = "notifications badge",
                   .make = byID<bundled::notificationBadge>},
    BuiltInFeature{.id = &builtin::browserProfile,
                   .name = "browser-profile badge",
                   .make = byID<bundled::browserProfileBadge>},
    BuiltInFeature{.id = &builtin::launchingMark,
                   .name = "app-starting mark",
                   .make = byID<bundled::launchingMark>},
    BuiltInFeature{.id = &builtin::unresponsiveMark,
                   .name = "app-not-responding mark",
                   .make = byID<bundled::unresponsiveMark>,
                   .afterActive = &Bar::startUnresponsivenessMonitor,
                   .onWithdraw = &Bar::stopUnresponsivenessMonitor,
                   .beforeStop = &Bar::stopUnresponsivenessMonitor},
    BuiltInFeature{
        .id = &builtin::groupingSettings,
        .name = "window-groups settings",
        .read = [](Request& r, const Bar& bar) { r.strategyRows = bar.groupingStrategyRows(); },
        .make = byID<bundled::groupingSettings, &Request::strategyRows>},
    BuiltInFeature{.id = &builtin::trash,
                   .sourceID = &builtin::trashSource,
                   .name = "trash",
                   .load = itemSource,
                   .sectionTargets = TrashSourceExtension::sectionTargets,
                   .read = readTrash,
                   .make = bySourceID<bundled::trash, &Request::onVolumeEjectFailed,
                                      &Request::onVolumeEjectSucceeded>},
    BuiltInFeature{
        .id = &builtin::launchers,
        .sourceID = &builtin::launcherSource,
        .name = "launcher",
        .load = itemSource,
        .sectionTargets = LauncherExtension::sectionTargets,
        .read = readLauncher,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            return bundled::launcher(r.id, r.sourceID, r.arrangement, inputs.files);
        }},
    BuiltInFeature{
        .id = &builtin::recentApplications,
        .sourceID = &builtin::recentApplicationsSource,
        .name = "recent-applications",
        .load = itemSource,
        .sectionTargets = RecentApplicationsExtension::sectionTargets,
        .read = readRecentApplications,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            return bundled::recentApplications(r.id, r.sourceID, r.isEnabled, r.limit,
                                               inputs.recentApplications);
        }},
    BuiltInFeature{.id = &builtin::launching,
                   .sourceID = &builtin::launchingSource,
                   .name = "launching",
                   .load = itemSource,
                   .sectionTargets = LaunchingExtension::sectionTargets,
                   .make = bySourceID<bundled::launching>},
    BuiltInFeature{
        .id = &builtin::documents,
        .sourceID = &builtin::documentSource,
        .name = "document",
        .load = itemSource,
        .sectionTargets = DocumentSourceExtension::sectionTargets,
        .read = readEnabledUnlessFalse<builtin::documents>,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            return bundled::document(r.id, r.sourceID, r.isEnabled, inputs.files);
        }},
    BuiltInFeature{.id = &builtin::folders,
                   .sourceID = &builtin::folderSource,
                   .name = "folder",
                   .load = itemSource,
                   .sectionTargets = FolderSourceExtension::sectionTargets,
                   .read = readFolders,
                   .make = makeFolders},
    BuiltInFeature{.id = &builtin::links,
                   .sourceID = &builtin::linkSource,
                   .name = "link",
                   .load = itemSource,
                   .sectionTargets = LinkSourceExtension::sectionTargets,
                   .read = readLinks,
                   .make = bySourceID<bundled::link, &Request::isEnabled, &Request::onOpenFailed,
                                      &Request::onOpenSucceeded>},
    BuiltInFeature{.id = &builtin::volumes,
                   .sourceID = &builtin::volumeSource,
                   .name = "volume",
                   .load = itemSource,
                   .sectionTargets = VolumeSourceExtension::sectionTargets,
                   .read = readEnabledUnlessFalse<builtin::volumes>,
                   .make = bySourceID<bundled::volume, &Request::isEnabled>},
    BuiltInFeature{.id = &builtin::spaces,
                   .sourceID = &builtin::spacesSource,
                   .name = "spaces",
                   .load = spaces,
                   .make = bySourceID<bundled::spaces>,
                   .onWithdraw = &Bar::withdrawSpaceSections,
                   .afterRestore = &Bar::refreshFromSpaceChange},
    BuiltInFeature{
        .id = &builtin::flexLayout, .name = "flex layout", .make = byID<bundled::flexLayout>},
    BuiltInFeature{
        .id = &builtin::chrome,
        .name = "chrome",
        .load = chrome,
        .read = [](Request& r, const Bar& bar) { r.chrome = bar.launchChrome(); },
        .make = [](const Request& r, const Inputs&) -> std::optional<ExtensionCandidate> {
            return bundled::chrome(r.id, r.chrome.value_or(ChromeConfig{}));
        },
        .beforeBuiltInLoad = &Bar::installChromeLaunchHooks},
    BuiltInFeature{.id = &builtin::windows,
                   .sourceID = &builtin::windowSource,
                   .name = "source",
                   .load = sourceChoice,
                   .loadedWithBuiltIns = false,
                   .make = bySourceID<bundled::windowSource>},
    BuiltInFeature{.id = &builtin::grouping,
                   .sourceID = &builtin::groupingSource,
                   .name = "source",
                   .load = sourceChoice,
                   .loadedWithBuiltIns = false,
                   .make = bySourceID<bundled::groupingSource, &Request::strategy>},
    BuiltInFeature{.id = &builtin::shortcuts,
                   .name = "shortcuts",
                   .loadedWithBuiltIns = false,
                   .make = byID<bundled::shortcuts>,
                   .onWithdraw = &Bar::removeKeymapMonitor,
                   .afterRestore = &Bar::installKeymapMonitor},
};

// The order the scanner's withdraw and restore actions are registered in, kept as it was
// settled: Spaces leads, and the item sources come in an order of their own.
const std::array hookOrder{
    &builtin::spaces,
    &builtin::hoverTower,
    &builtin::materials,
    &builtin::previews,
    &builtin::focus,
    &builtin::applicationVerbs,
    &builtin::compaction,
    &builtin::groupMembership,
    &builtin::fullscreen,
    &builtin::windowCount,
    &builtin::notifications,
    &builtin::browserProfile,
    &builtin::launchingMark,
    &builtin::unresponsiveMark,
    &builtin::groupingSettings,
    &builtin::launchers,
    &builtin::launching,
    &builtin::trash,
    &builtin::recentApplications,
    &builtin::documents,
    &builtin::folders,
    &builtin::links,
    &builtin::volumes,
    &builtin::flexLayout,
    &builtin::chrome,
    &builtin::windows,
    &builtin::grouping,
    &builtin::shortcuts,
};

// The order the bar's stop deactivates the features in: the sources first, the chrome last.
const std::array stopOrder{
    &builtin::windows,
    &builtin::grouping,
    &builtin::hoverTower,
    &builtin::materials,
    &builtin::previews,
    &builtin::compaction,
    &builtin::focus,
    &builtin::applicationVerbs,
    &builtin::shortcuts,
    &builtin::groupMembership,
    &builtin::fullscreen,
    &builtin::windowCount,
    &builtin::notifications,
    &builtin::browserProfile,
    &builtin::launchingMark,
    &builtin::unresponsiveMark,
    &builtin::groupingSettings,
    &builtin::trash,
    &builtin::launchers,
    &builtin::recentApplications,
    &builtin::launching,
    &builtin::documents,
    &builtin::folders,
    &builtin::links,
    &builtin::volumes,
    &builtin::spaces,
    &builtin::flexLayout,
    &builtin::chrome,
};

// The features `order` names, in its order.
template <std::size_t count>
std::vector<const BuiltInFeature*> named(const std::array<const std::string*, count>& order) {
    std::vector<const BuiltInFeature*> listed;
    for (const auto* id : order) {
        for (const auto& feature : rows) {
            if (feature.id == id) {
                listed.push_back(&feature);
            }
        }
    }
    return listed;
}

// The features `order` does not name, in the table's order.
template <std::size_t count>
std::vector<const BuiltInFeature*> unnamed(const std::array<const std::string*, count>& order) {
    std::vector<const BuiltInFeature*> left;
    for (const auto& feature : rows) {
        if (std::find(order.begin(), order.end(), feature.id) == order.end()) {
            left.push_back(&feature);
        }
    }
    return left;
}

} // namespace

namespace BuiltInFeatures {

std::span<const BuiltInFeature> table() {
    return rows;
}

std::vector<const BuiltInFeature*> inHookOrder() {
    auto ordered = named(hookOrder);
    const auto left = unnamed(hookOrder);
    ordered.insert(ordered.end(), left.begin(), left.end());
    return ordered;
}

std::vector<const BuiltInFeature*> inStopOrder() {
    auto ordered = unnamed(stopOrder);
    const auto listed = named(stopOrder);
    ordered.insert(ordered.end(), listed.begin(), listed.end());
    return ordered;
}

const BuiltInFeature* find(std::string_view id) {
    for (const auto& feature : rows) {
        if (*feature.id == id) {
            return &feature;
        }
    }
    return nullptr;
}

const BuiltInFeature& row(std::string_view id) {
    if (const auto* feature = find(id)) {
        return *feature;
    }
    throw std::logic_error("no built-in feature " + std::string(id));
}

} // namespace BuiltInFeatures

} // namespace vorlane
