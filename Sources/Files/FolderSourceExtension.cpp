// Activating the folder extension, its settings page and the parsers of its settings.
#include "Sources/Files/FolderSourceExtension.h"

#include "Engine/Extensions/Contribution.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/StoredSettingText.h"
#include "Sources/Files/FolderPreferenceMenu.h"

#include <utility>

namespace vorlane {

namespace {

// The planted fault of a reveal bound of 16 where nothing is stored.
constexpr std::string_view folderBoundOfSixteenFault = "folder-bound-of-sixteen";

// The condition lists the text "true" as its only accepted value.
SettingsCondition whenOn(std::string_view key) {
    return SettingsCondition(std::string(key), {"true"});
}

// Builds a switch row that is on by default. This has to agree with isOn(), which reads a setting
// as on unless it is stored as false; otherwise the page and the source would differ while nothing
// is stored.
SettingsToggle toggle(std::string label, std::vector<std::string> keywords, std::string caption,
                      std::string_view key, std::optional<SettingsCondition> visibleWhen) {
    SettingsToggle row;
    row.label = std::move(label);
    row.keywords = std::move(keywords);
    row.caption = std::move(caption);
    row.defaultValue = true;
    row.visibleWhen = std::move(visibleWhen);
    row.binding = SettingsBinding{std::string(key), std::nullopt};
    return row;
}

// Builds a picker from the cases of one of the folder enums, offered in the order given. E needs
// overloads of label() and toString(). Each picker made here depends on the reveal setting, since
// sorting and layout matter only to revealed contents.
template <class E>
SettingsPicker picker(std::string label, std::vector<std::string> keywords, std::string caption,
                      std::string_view key, const std::vector<E>& cases, E defaultValue) {
    SettingsPicker row;
    row.label = std::move(label);
    row.keywords = std::move(keywords);
    for (const E value : cases) {
        // The qualified name is needed because the parameter called label hides the function. The
        // second text is the raw value, the form that the parsers below compare against.
        row.options.push_back(PickerOption{vorlane::label(value), toString(value)});
    }
    row.defaultValue = toString(defaultValue);
    row.caption = std::move(caption);
    row.visibleWhen = whenOn(FolderSourceExtension::revealOnHoverConfigKey);
    row.binding = SettingsBinding{std::string(key), std::nullopt};
    return row;
}

} // namespace

// Only stores what activation needs; no host service is looked up until activate().
FolderSourceExtension::FolderSourceExtension(std::string id, std::string sourceID,
                                             FolderSource::Settings settings,
                                             std::shared_ptr<FileProbe> files)
    : manifest_(builtInSourceManifest(
          std::move(id), "Folders",
          "Holds a folder dropped on the bar and reveals its contents "
          "without opening a window.",
          {ContributionKind::itemSource, ContributionKind::settingsPane, ContributionKind::menu})),
      sourceID_(std::move(sourceID)), settings_(std::move(settings)), files_(std::move(files)) {}

void FolderSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("FolderSourceExtension.activate");
    // All three services are fetched before anything is registered, so an error raised by one of
    // these lookups leaves no source, menu or page behind.
    auto folders = requireHostService<FolderService, FolderActivationError>(
        *context, FolderService::serviceKey);
    auto membership = requireHostService<MembershipReader, FolderActivationError>(
        *context, FolderService::membershipKey);
    auto preferences = requireHostService<ItemPreferenceStore, FolderActivationError>(
        *context, ItemPreferenceStore::serviceKey);
    // The extension keeps no pointer to the source: the reference handed over in registerIn() is
    // what keeps it alive. The preferences pointer is copied here because the menu still needs it.
    FolderSource::create(sourceID_, std::move(folders), std::move(membership), preferences,
                         settings_, files_)
        ->registerIn(context->sources());
    // The menu gets the same store, source ID and default closures as the source. Choices are
    // filed under the source ID, so a different one would make the menu and the source work on
    // separate entries.
    auto menu = std::make_shared<FolderPreferenceMenu>(
        std::move(preferences), sourceID_, settings_.defaultSortKey, settings_.defaultSortDirection,
        settings_.defaultPresentation);
    (void)context->contribute(Contribution::menu(std::move(menu)));
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

// Supplies the number of entries to fall back on and leaves reading the text to the shared helper.
// The slider's limits are not passed along; reveal() itself guards against a negative count.
std::int64_t FolderSourceExtension::maxEntries(const std::optional<std::string>& stored) {
    const double fallback = platform::plantedFault(folderBoundOfSixteenFault)
                                ? defaultMaxEntries + 1
                                : defaultMaxEntries;
    return StoredSettingText::count(stored, static_cast<std::int64_t>(fallback));
}

FolderSortKey FolderSourceExtension::sortKey(const std::optional<std::string>& stored) {
    // Missing and unknown text both give the default. "kind" selects the kind, while "Name"
    // matches no raw value, because parsing is case-sensitive.
    return stored ? parseFolderSortKey(*stored).value_or(defaultSortKey) : defaultSortKey;
}

FolderSortDirection FolderSourceExtension::sortDirection(const std::optional<std::string>& stored) {
    // Only the exact text "descending" reverses the order; "Descending", an empty text or nothing
    // stored all give ascending. The fallback is written out here, so it must be kept in step with
    // defaultSortDirection, which the picker shows.
    return stored && *stored == "descending" ? FolderSortDirection::descending
                                             : FolderSortDirection::ascending;
}

FolderPresentation FolderSourceExtension::presentation(const std::optional<std::string>& stored) {
    // Compares against the raw values the picker stores. Anything but "grid" and "off" ends as
    // list, so a new presentation needs its own branch here even though the picker would offer it
    // by itself.
    if (stored && *stored == "grid") {
        return FolderPresentation::grid;
    }
    if (stored && *stored == "off") {
        return FolderPresentation::off;
    }
    return FolderPresentation::list;
}

bool FolderSourceExtension::isOn(const std::optional<std::string>& stored) {
    return StoredSettingText::isOnUnlessFalse(stored);
}

std::vector<std::string> FolderSourceExtension::sectionTargets() {
    // The same section in which the source places its items.
    return {std::string(primarySectionAffinity)};
}

// Builds the page from the manifest and constants alone, reading no stored value. Rows are tied to
// settings by their configuration keys, so a key used here must be the one the setting is read
// under.
SettingsPage FolderSourceExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsContinuousSlider entries;
    entries.label = "Entries to show";
    entries.keywords = {"folder", "count", "how many", "number", "entries"};
    entries.min = minEntries;
    entries.max = maxEntriesLimit;
    // Whole steps, because the stored value is read back as an integer count.
    entries.step = 1.0;
    entries.defaultValue = defaultMaxEntries;
    entries.caption = "The most entries a folder's contents show at once, at most.";
    // Follows the reveal switch only; the condition does not mention the switch for holding
    // folders.
    entries.visibleWhen = whenOn(revealOnHoverConfigKey);
    entries.binding = SettingsBinding{std::string(maxEntriesConfigKey), std::nullopt};

    // The first switch has no condition, since hiding it when off would leave no way to turn it on
    // again. The next two appear only while it is on, and the slider depends on the reveal switch
    // in turn.
    SettingsSection folders{
        "Folders",
        {SettingsRow::toggle(toggle(
             "Hold folders dropped on the bar", {"folder", "directory", "drop", "hold", "open"},
             "A folder dragged onto the bar stays there until you drag it off, so you can reach "
             "its contents again with one rest.",
             enabledConfigKey, std::nullopt)),
         SettingsRow::toggle(toggle(
             "Let a drag give the folder to another app",
             {"folder", "drag", "out", "export", "carry"},
             "Dragging a held folder off the bar offers it to the app you drop it on, the same as "
             "dragging it from Files. Off, dragging it off the bar takes it off the bar and no "
             "app receives it.",
             carriesOutConfigKey, whenOn(enabledConfigKey))),
         SettingsRow::toggle(toggle(
             "Reveal a folder's contents on hover",
             {"folder", "hover", "reveal", "expand", "contents"},
             "Resting on a folder opens its contents right there on the bar, with no window. "
             "Off, clicking the folder opens it in Files instead.",
             revealOnHoverConfigKey, whenOn(enabledConfigKey))),
         SettingsRow::continuousSlider(std::move(entries))}};

    // The options come from the functions listing all cases, so a case added there shows up
    // without a change here. The defaults shown are the extension's constants, not the values now
    // in force.
    SettingsSection arrangement{
        "Arrangement",
        {SettingsRow::picker(picker("Sort contents by",
                                    {"folder", "sort", "order", "name", "date", "kind", "arrange"},
                                    "How a folder's contents order themselves, unless you chose "
                                    "differently for one folder from its own right-click menu.",
                                    sortKeyConfigKey, allFolderSortKeys(), defaultSortKey)),
         SettingsRow::picker(picker("Sort direction",
                                    {"folder", "sort", "direction", "ascending", "descending"},
                                    "Which way the chosen sort runs.", sortDirectionConfigKey,
                                    allFolderSortDirections(), defaultSortDirection)),
         SettingsRow::picker(picker(
             "Presentation", {"folder", "presentation", "list", "grid", "off", "layout"},
             "How a folder's contents show when you rest on the folder. Off shows nothing there: "
             "resting on the folder opens nothing, and a click still opens the folder itself.",
             presentationConfigKey, allFolderPresentations(), defaultPresentation))}};

    // The page ID is derived from the extension's: "x" gives "x.settings".
    return SettingsPage{
        manifest.id + ".settings", manifest.name, {std::move(folders), std::move(arrangement)}, {}};
}

} // namespace vorlane
