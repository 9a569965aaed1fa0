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
#include <stdexcept>

namespace vorlane {
namespace {

namespace bundled = BundledExtensionCandidates;
using Bar = BuiltInFeatureBar;
using Inputs = BuiltInMakerInputs;
using Request = BuiltInRequest;

// Off unless the stored text is "true" (and off without a controller to ask).
std::function<bool()> enabledOnlyWhenTrue(SettingReading stored) {
    // The setting is read at each call, not when the request is made, so a change takes effect
    // without reloading the feature.
    return [stored = std::move(stored)] {
        const auto text = stored();
        // The reading has two layers: the outer one is empty without a controller, the inner one
        // when nothing is stored. Both cases give off, and so does any other text, such as "TRUE",
        // because the match is exact.
        return text && *text == "true";
    };
}

// On unless the stored text is "false" (and on without a controller to ask).
std::function<bool()> enabledUnlessFalse(SettingReading stored) {
    return [stored = std::move(stored)] {
        const auto text = stored();
        // The mirror of the rule above: no controller, nothing stored and an unknown text such as
        // "no" all give on.
        return !text || *text != "false";
    };
}

// The stored text read through `parse`, or `gone` without a controller to ask.
template <typename Value, typename Parse>
std::function<Value()> parsed(SettingReading stored, Parse parse, Value gone) {
    // The parser and the fallback are copied into the callback, which can therefore outlive the
    // reader that made it.
    return [stored = std::move(stored), parse, gone]() -> Value {
        const auto text = stored();
        // The parser also receives the case of nothing stored, as an empty optional, and supplies
        // its own default for it. The fallback stands in only when there is no controller, so the
        // two defaults can differ.
        return text ? parse(*text) : gone;
    };
}

void readFocus(Request& r, const Bar& bar) {
    // Read once, while the request is made, so a new modifier needs a reload of the feature. The
    // other focus fields are callbacks and stay current.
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
            // An empty optional is not equal to "none", so with nothing stored the mark is dim.
            // Without a controller the parser is not run and the set of states is empty.
            return hiddenSignifyStates(stored == "none" ? MinimizedMarkStyle::hidden
                                                        : MinimizedMarkStyle::dim);
        },
        TextSet{});
}

void readTrash(Request& r, const Bar& bar) {
    // The notice function is captured by copy, because the callback can run long after the
    // reference to the bar has ended.
    r.onVolumeEjectFailed = [notice = bar.setVolumeEjectFailureNotice](const std::string& name) {
        notice("Could not eject: " + name);
    };
    // An empty notice clears the message that an earlier failed eject put up.
    r.onVolumeEjectSucceeded = [notice = bar.setVolumeEjectFailureNotice] { notice(std::nullopt); };
}

// Without a controller the launchers fall back to a section of their own.
void readLauncher(Request& r, const Bar& bar) {
    r.arrangement = parsed(
        bar.setting(builtin::launchers, std::string(LauncherExtension::arrangementConfigKey)),
        LauncherExtension::arrangement, LauncherArrangement::ownSection);
}

void readRecentApplications(Request& r, const Bar& bar) {
    // This source is off until the stored text is "true", while the document, folder, link and
    // volume sources are on until it is "false".
    r.isEnabled = enabledOnlyWhenTrue(bar.setting(builtin::recentApplications, "enabled"));
    // With no controller to ask, the limit is zero. With a controller but nothing stored, the
    // extension's own count function decides.
    r.limit = parsed(bar.setting(builtin::recentApplications, "count"),
                     RecentApplicationsExtension::count, std::int64_t{0});
}

// A source read only for whether the user keeps it on.
template <const std::string& id> void readEnabledUnlessFalse(Request& r, const Bar& bar) {
    // The identifier is a template argument, so each one yields a plain function without captures,
    // which a row can name directly as its reader.
    r.isEnabled = enabledUnlessFalse(bar.setting(id, "enabled"));
}

// All six fields are callbacks that read their setting when called, so the folder source follows a
// changed preference without a reload.
void readFolders(Request& r, const Bar& bar) {
    const auto& id = builtin::folders;
    r.isEnabled = enabledUnlessFalse(bar.setting(id, "enabled"));
    r.isRevealOnHoverEnabled = enabledUnlessFalse(bar.setting(id, "revealOnHover"));
    // The 15 applies only without a controller; a missing or odd stored value is left to the
    // extension's maxEntries function.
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
    // The address goes in front of the message, while the trash puts the volume's name after its
    // own. Each reports through its own notice function of the bar.
    r.onOpenFailed = [notice = bar.setLinkOpenFailureNotice](const std::string& url) {
        notice(url + " could not be opened");
    };
    // The address is ignored: after a failure to open one link, opening any other link
    // successfully also clears the notice.
    r.onOpenSucceeded = [notice = bar.setLinkOpenFailureNotice](const std::string&) {
        notice(std::nullopt);
    };
}

void readGroupMembership(Request& r, const Bar& bar) {
    // Each request gets a registry of its own, so a reload starts from the shipped strategies
    // alone and registers nothing twice. The request then shares ownership of it with whatever the
    // candidate keeps.
    auto appearance = std::make_shared<GroupAppearanceRegistry>();
    appearance->registerShippedStrategies(bar.userGroupKnobs);
    r.appearance = std::move(appearance);
}

std::optional<ExtensionCandidate> makeFocus(const Request& r, const Inputs&) {
    // The stored modifier text, or its absence, is turned into a modifier only here; the request
    // carries it unparsed.
    return bundled::focus(r.id, FocusExtension::addModifier(r.addModifier), r.isEnabled, r.excluded,
                          r.isMarkingConcealed, r.concealed);
}

std::optional<ExtensionCandidate> makeApplicationVerbs(const Request& r, const Inputs& inputs) {
    // Without an application state there is no candidate, and the loader reports the feature as
    // "not built" just as it does for a missing extension.
    if (!inputs.applicationState) {
        return std::nullopt;
    }
    return bundled::applicationVerbs(r.id, inputs.applicationState, r.isKept);
}

std::optional<ExtensionCandidate> makeFolders(const Request& r, const Inputs& inputs) {
    // The callbacks are matched by position. The first two have the same type, so swapping them
    // would still compile and would exchange the enabled and the reveal-on-hover settings.
    return bundled::folder(r.id, r.sourceID,
                           bundled::FolderCallbacks{r.isEnabled, r.isRevealOnHoverEnabled,
                                                    r.maxEntries, r.defaultSortKey,
                                                    r.defaultSortDirection, r.defaultPresentation},
                           inputs.files);
}

// The features whose candidate takes the identifier and the request's `fields`.
template <auto make, auto... fields>
std::optional<ExtensionCandidate> byID(const Request& r, const Inputs&) {
    // The fields follow the identifier in the order listed in the row. The compaction row, for
    // example, becomes bundled::compaction(r.id, r.compactionRegistry).
    return make(r.id, r.*fields...);
}

// The item sources whose candidate takes their two identifiers and the request's `fields`.
template <auto make, auto... fields>
std::optional<ExtensionCandidate> bySourceID(const Request& r, const Inputs&) {
    // The order of the fields is the order of the arguments. The link row lists the failure
    // callback before the success callback, and as both have the same type the compiler would not
    // notice an exchange.
    return make(r.id, r.sourceID, r.*fields...);
}

// A request field handed one of the bar's parts as the controller bound it.
template <auto field, auto part> void handed(Request& r, const Bar& bar) {
    // Copies the part as it stands when the request is made. For the application verbs this
    // becomes r.isKept = bar.isKeptInBar.
    r.*field = bar.*part;
}

using enum BuiltInLoad;

// The order of the rows is the order in which the built-ins load, and it also settles ties within
// a hook or stop rank, so moving a row can change all three orders. Identifiers are kept by
// address and must outlive the table. A row left out of the built-in load still belongs here,
// because its hooks, its request and its deactivation are all found through the table. The name
// appears only in log lines, which is why the quiet hover tower row has none.
const std::array rows{
    BuiltInFeature{
        .id = &builtin::hoverTower, .load = quiet, .make = byID<bundled::tower>, .stopRank = 1},
    BuiltInFeature{
        .id = &builtin::materials,
        .name = "material",
        .make = [](const Request& r, const Inputs&) -> std::optional<ExtensionCandidate> {
            // The colour is passed as a function, so it is looked up when the material asks for it
            // and not fixed when the candidate is made.
            return bundled::material(r.id, [] {
                return platform::SystemAppearance::shared().color(
                    platform::SystemColor::windowBackground);
            });
        },
        .stopRank = 1},
    BuiltInFeature{
        .id = &builtin::previews, .name = "preview", .make = byID<bundled::preview>, .stopRank = 1},
    BuiltInFeature{.id = &builtin::focus,
                   .name = "focus",
                   .read = readFocus,
                   .make = makeFocus,
                   .stopRank = 2},
    BuiltInFeature{.id = &builtin::applicationVerbs,
                   .name = "application-verbs",
                   .read = handed<&Request::isKept, &Bar::isKeptInBar>,
                   .make = makeApplicationVerbs,
                   .afterBuiltInLoad = &Bar::registerAppCommands,
                   .stopRank = 2},
    BuiltInFeature{.id = &builtin::compaction,
                   .name = "compaction",
                   .read = handed<&Request::compactionRegistry, &Bar::compaction>,
                   .make = byID<bundled::compaction, &Request::compactionRegistry>,
                   .afterBuiltInLoad = &Bar::registerCompactionStrategies,
                   .stopRank = 1},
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
                                      &Request::onVolumeEjectSucceeded>,
                   .hookRank = 3},
    BuiltInFeature{
        .id = &builtin::launchers,
        .sourceID = &builtin::launcherSource,
        .name = "launcher",
        .load = itemSource,
        .sectionTargets = LauncherExtension::sectionTargets,
        .read = readLauncher,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            // Written out because the files come from the maker's inputs; bySourceID can pass only
            // fields of the request.
            return bundled::launcher(r.id, r.sourceID, r.arrangement, inputs.files);
        },
        .hookRank = 2},
    BuiltInFeature{
        .id = &builtin::recentApplications,
        .sourceID = &builtin::recentApplicationsSource,
        .name = "recent-applications",
        .load = itemSource,
        .sectionTargets = RecentApplicationsExtension::sectionTargets,
        .read = readRecentApplications,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            // The enabled callback and the limit come from the request, the recent applications
            // themselves from the maker's inputs, which bySourceID does not pass on.
            return bundled::recentApplications(r.id, r.sourceID, r.isEnabled, r.limit,
                                               inputs.recentApplications);
        },
        .hookRank = 3},
    BuiltInFeature{.id = &builtin::launching,
                   .sourceID = &builtin::launchingSource,
                   .name = "launching",
                   .load = itemSource,
                   .sectionTargets = LaunchingExtension::sectionTargets,
                   .make = bySourceID<bundled::launching>,
                   .hookRank = 2},
    BuiltInFeature{
        .id = &builtin::documents,
        .sourceID = &builtin::documentSource,
        .name = "document",
        .load = itemSource,
        .sectionTargets = DocumentSourceExtension::sectionTargets,
        .read = readEnabledUnlessFalse<builtin::documents>,
        .make = [](const Request& r, const Inputs& inputs) -> std::optional<ExtensionCandidate> {
            // The request supplies only the enabled callback; the files are again one of the
            // maker's inputs.
            return bundled::document(r.id, r.sourceID, r.isEnabled, inputs.files);
        },
        .hookRank = 3},
    BuiltInFeature{.id = &builtin::folders,
                   .sourceID = &builtin::folderSource,
                   .name = "folder",
                   .load = itemSource,
                   .sectionTargets = FolderSourceExtension::sectionTargets,
                   .read = readFolders,
                   .make = makeFolders,
                   .hookRank = 3},
    BuiltInFeature{.id = &builtin::links,
                   .sourceID = &builtin::linkSource,
                   .name = "link",
                   .load = itemSource,
                   .sectionTargets = LinkSourceExtension::sectionTargets,
                   .read = readLinks,
                   .make = bySourceID<bundled::link, &Request::isEnabled, &Request::onOpenFailed,
                                      &Request::onOpenSucceeded>,
                   .hookRank = 3},
    BuiltInFeature{.id = &builtin::volumes,
                   .sourceID = &builtin::volumeSource,
                   .name = "volume",
                   .load = itemSource,
                   .sectionTargets = VolumeSourceExtension::sectionTargets,
                   .read = readEnabledUnlessFalse<builtin::volumes>,
                   .make = bySourceID<bundled::volume, &Request::isEnabled>,
                   .hookRank = 3},
    BuiltInFeature{.id = &builtin::spaces,
                   .sourceID = &builtin::spacesSource,
                   .name = "spaces",
                   .load = spaces,
                   .make = bySourceID<bundled::spaces>,
                   .onWithdraw = &Bar::withdrawSpaceSections,
                   .afterRestore = &Bar::refreshFromSpaceChange,
                   .hookRank = 0},
    BuiltInFeature{.id = &builtin::flexLayout,
                   .name = "flex layout",
                   .make = byID<bundled::flexLayout>,
                   .hookRank = 3},
    BuiltInFeature{
        .id = &builtin::chrome,
        .name = "chrome",
        .load = chrome,
        .read = [](Request& r, const Bar& bar) { r.chrome = bar.launchChrome(); },
        .make = [](const Request& r, const Inputs&) -> std::optional<ExtensionCandidate> {
            // A request without a chrome configuration gets a default one, so this row always
            // answers with a candidate.
            return bundled::chrome(r.id, r.chrome.value_or(ChromeConfig{}));
        },
        .beforeBuiltInLoad = &Bar::installChromeLaunchHooks,
        .hookRank = 3,
        .stopRank = 4},
    BuiltInFeature{.id = &builtin::windows,
                   .sourceID = &builtin::windowSource,
                   .name = "source",
                   .load = sourceChoice,
                   .loadedWithBuiltIns = false,
                   .make = bySourceID<bundled::windowSource>,
                   .hookRank = 3,
                   .stopRank = 0},
    BuiltInFeature{.id = &builtin::grouping,
                   .sourceID = &builtin::groupingSource,
                   .name = "source",
                   .load = sourceChoice,
                   .loadedWithBuiltIns = false,
                   .make = bySourceID<bundled::groupingSource, &Request::strategy>,
                   .hookRank = 3,
                   .stopRank = 0},
    BuiltInFeature{.id = &builtin::shortcuts,
                   .name = "shortcuts",
                   .loadedWithBuiltIns = false,
                   .make = byID<bundled::shortcuts>,
                   .onWithdraw = &Bar::removeKeymapMonitor,
                   .afterRestore = &Bar::installKeymapMonitor,
                   .hookRank = 3,
                   .stopRank = 2},
};

// The features in the order of their rows' `rank`, each rank in the table's order.
std::vector<const BuiltInFeature*> ranked(int BuiltInFeature::*rank) {
    // Takes the rank as a pointer to a member, so the hook order and the stop order share one
    // sort.
    std::vector<const BuiltInFeature*> ordered;
    for (const auto& feature : rows) {
        // Pointers into the table stay valid, since the array is constant and lasts as long as the
        // program.
        ordered.push_back(&feature);
    }
    // The sort has to be stable, because many rows share a rank and a plain sort could reorder
    // them. Focus, application verbs and shortcuts all have stop rank 2 and stop in that order,
    // after the window and grouping sources at rank 0.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [rank](const BuiltInFeature* a, const BuiltInFeature* b) { return a->*rank < b->*rank; });
    return ordered;
}

} // namespace

namespace BuiltInFeatures {

// A view of the constant array; the caller owns nothing and may keep it.
std::span<const BuiltInFeature> table() {
    return rows;
}

// Used when the lifecycle hooks are registered. Spaces, at rank 0, comes before the launchers and
// launching at rank 2, which come before chrome and the file sources at rank 3.
std::vector<const BuiltInFeature*> inHookOrder() {
    return ranked(&BuiltInFeature::hookRank);
}

// Used when the built-ins are unloaded. It is not the reverse of the load order: the window and
// grouping sources load apart from the others yet stop ahead of the hover tower, and chrome at
// rank 4 stops after the shortcuts at rank 2.
std::vector<const BuiltInFeature*> inStopOrder() {
    return ranked(&BuiltInFeature::stopRank);
}

// Compares the text of the identifiers, not their addresses, and answers null for an identifier
// that has no row. If two rows shared an identifier, only the first would be found.
const BuiltInFeature* find(std::string_view id) {
    for (const auto& feature : rows) {
        if (*feature.id == id) {
            return &feature;
        }
    }
    return nullptr;
}

// For identifiers the program itself names, where a missing row is a programming error and throws.
// An identifier that may be unknown belongs with find, which answers null.
const BuiltInFeature& row(std::string_view id) {
    if (const auto* feature = find(id)) {
        return *feature;
    }
    throw std::logic_error("no built-in feature " + std::string(id));
}

} // namespace BuiltInFeatures

} // namespace vorlane
