// What a check may read of the bar's stores, history and configuration: the live configuration
// and bar state, the stored arrangement and settings, the settings steps, the retained versions,
// the asset library, the declared commands, panes and badge kinds, the extensions' statuses and
// what a shared configuration file would change. Values taken when asked for. Main thread only.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/DeclaredSettingsPane.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetImport.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Trust/Classification.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Alerts.h"
#include "Probes/Seam/MenuReadings.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Presets/PresetActionResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BarController;
struct SettingsHostActions;

namespace inspection {

// The user groups the bar's group store holds, in roster order.
std::vector<UserGroupRecord> userGroupRecords(const BarController& bar);

// The live configuration as an envelope, as a save would write it now; none on a bar the
// program's preset coordinator does not run.
std::optional<PresetEnvelope> liveConfiguration(const BarController& bar);
// The bar state (groups, pins, overrides) as a save would write it now; none as above.
std::optional<BarState> liveBarState(const BarController& bar);
// The chrome the bar's chrome coordinator holds now; none without the program's.
std::optional<ChromeConfig> liveChrome(const BarController& bar);
// A setting's stored text, as the settings store reads it; none when it is unset.
std::optional<std::string> storedSetting(const BarController& bar, const std::string& extensionID,
                                         const std::string& key);

// How the configuration applies have ended so far: brought to the bar, or stopped because a
// newer one had started.
struct PresetApplyCounts {
    std::int64_t applied = 0;
    std::int64_t skippedAsStale = 0;
    bool operator==(const PresetApplyCounts&) const = default;
};
std::optional<PresetApplyCounts> presetApplies(const BarController& bar);

// What the launch load recovered, and the settings the stored file did not carry.
struct LaunchLoadReading {
    ConfigRecoveryPolicy::Outcome recovery = ConfigRecoveryPolicy::Outcome::nothingLost();
    std::vector<PresetWarning> dropWarnings;
};
std::optional<LaunchLoadReading> launchLoad(const BarController& bar);

// The preview of a retained version as it stands: the configuration from before it, the
// versions it steps through, the place shown among them and what the shown one could not carry.
struct HistoryPreviewReading {
    std::optional<PresetEnvelope> baseline;
    std::optional<std::vector<HistoryEntry>> entries;
    std::optional<std::int64_t> position;
    std::vector<PresetWarning> dropWarnings;
};
std::optional<HistoryPreviewReading> historyPreview(const BarController& bar);

// The name a shipped preset is known by ("berth", "keel", "spar" for 0, 1, 2); empty for any
// other index.
std::string shippedPresetIdentifier(int index);

// The settings undo steps as they stand: the names of the settled steps, the next to step back
// first; of the steps taken back, the next to step forward first; and whether a run of writes
// is still open, not yet settled into a step. None without the program's settings coordinator.
struct SettingsStepsReading {
    std::vector<std::string> back;
    std::vector<std::string> forward;
    bool open = false;
    bool operator==(const SettingsStepsReading&) const = default;
};
std::optional<SettingsStepsReading> settingsSteps(const BarController& bar);

// The owner the bar's own host settings (its menus' rows, its step entries) are stored under.
std::string_view hostSettingsOwner();

// The Library list of stored media read again from the asset store, as the list reads it when
// it is shown; empty without an asset store.
platform::Task<std::vector<SettingsListRow>> mediaLibraryReadAgain(const BarController& bar);
// The kind the Library list names a stored file by, from its bytes: "Video", "Vector Image",
// "HTML Document", "Shader", and "Image" for any other bytes and for bytes that could not be read.
std::string libraryKindLabel(const std::optional<std::vector<std::uint8_t>>& bytes);

// The rows the Library list shows for the files held in a store of the check's own, nothing worn.
platform::Task<std::vector<SettingsListRow>> libraryRowsOf(std::shared_ptr<AssetStore> store);
// The hash of the stored file a material wears, as the Library list marks the worn row: the
// material's, when it is an image of a stored file; none otherwise.
std::optional<std::string> wornAssetHash(const std::optional<BarMaterial>& material);
// The entries of the menu a row of the Library list opens for the stored file, as the settings
// window builds it over the bar: each one's title and whether it can be chosen. None when the
// settings window knows no Library list.
std::optional<std::vector<MenuRowReading>> libraryRowMenu(const BarController& bar,
                                                          const std::string& hash);

// The stores and registries the bar was built with, as what they hold now.
// The screen the bar lays itself out on.
ScreenMetrics barScreen(const BarController& bar);
// The source that resolves the item; none for an identity no source answers for.
std::optional<std::string> itemSourceID(const BarController& bar, const ItemIdentity& identity);
// The placement override stored for the item in that source and context.
std::optional<ItemPlacement> placementOverride(const BarController& bar, std::string_view sourceID,
                                               const ItemIdentity& identity,
                                               const ContextKey& context);
// The items pinned into and removed from a source in a context.
MembershipOverride membershipOverride(const BarController& bar, std::string_view sourceID,
                                      const ContextKey& context);
// The look edit stored for the item in that source and context.
std::optional<RenderOverride> renderOverride(const BarController& bar, std::string_view sourceID,
                                             const ItemIdentity& identity,
                                             const ContextKey& context);
// The items of the last resolution, by their resolved ids.
std::unordered_map<std::string, SourceItem> resolvedItemsByID(const BarController& bar);
// The sources a dropped item can be pinned into, in the order the bar asks them.
std::vector<std::string> membershipSourceIDs(const BarController& bar);
// Which of those sources takes the drop, and as what item: the first that answers, as the bar
// asks them when something is dropped on it.
struct PinTargetReading {
    std::string sourceID;
    ItemIdentity identity;
};
platform::Task<std::optional<PinTargetReading>> pinTarget(std::shared_ptr<const BarController> bar,
                                                          DropInfo drop);
// The commands declared to the bar, its own and its extensions'.
std::vector<DeclaredCommand> declaredCommands(const BarController& bar);
// The settings panes declared to the bar, which the settings window is built from.
std::vector<DeclaredSettingsPane> settingsPanes(const BarController& bar);
// The badge kinds the bar draws, in their order.
std::vector<BadgeKindDescriptor> badgeKinds(const BarController& bar);
// The settings window's destinations as the configuration reads them; empty without a reader.
std::vector<SettingsRenderedDestination> settingsDestinations(const BarController& bar);
// A gesture is still waiting out the settle that makes its burst one step.
bool gestureSettlePending(const BarController& bar);
// The key monitor outside the program's own windows is installed.
bool keymapMonitorInstalled(const BarController& bar);
// How many automatic versions the bar's history keeps, as the defaults it was given hold it.
std::int64_t historyRetentionCap(const BarController& bar);
// A settings host model of the check's own over the bar's declared panes (it follows the panes
// the bar's extensions declare and withdraw), answering through `actions`.
std::shared_ptr<const SettingsHostModel>
settingsHostModelOver(const BarController& bar, std::shared_ptr<const SettingsHostActions> actions);
// The bar was given Focus mode's window service.
bool hasFocusMode(const BarController& bar);

// Every extension the bar's loader was asked to load, with the status it keeps for it, by
// identifier; empty without a loader.
std::map<std::string, ActivationStatus> extensionStatuses(const BarController& bar);

// The review the load door shows for a file whose bytes decoded as `imported`, over the live
// configuration and the settings' destinations as they stand; none without the program's preset
// coordinator.
std::optional<SharedConfigImportReview> sharedFileReview(const BarController& bar,
                                                         const PresetImport& imported);
// The save panel the Save command makes around its part offer, made and never shown, and the open
// panel the Load command asks for: the file name the save panel proposes and the file name
// extensions each panel accepts, in the order each lists them.
struct SharedFilePanelsReading {
    std::string proposedFileName;
    std::vector<std::string> saveTypes;
    std::vector<std::string> loadTypes;
    bool operator==(const SharedFilePanelsReading&) const = default;
};
std::optional<SharedFilePanelsReading> sharedFilePanels(const BarController& bar);

// The alert the bar would show for `result`, built and not shown; none without the program's
// presets.
std::optional<platform::Alert> presetResultAlert(const BarController& bar,
                                                 const PresetActionResult& result);

// The destinations the settings window opened over the bar renders now, its rows reading the
// bar's own settings, declared commands and badge kinds: what a shared file of the bar is made of.
std::vector<SettingsRenderedDestination> settingsWindowDestinations(const BarController& bar);
// The parts a shared file is made of on this bar, in catalogue order: one per settings destination
// the preset coordinator reads that binds a setting.
std::vector<SharedConfigPart> configurationParts(const BarController& bar);
// The ids of those of `parts` under which the live configuration holds no value; none on a bar
// the program's preset coordinator does not run.
std::set<std::string> emptyConfigurationPartIDs(const BarController& bar,
                                                const std::vector<SharedConfigPart>& parts);
// The text of every setting an envelope carries a value for, as a review compares them.
SharedConfigImportReview::ValueTexts configurationValueTexts(const PresetEnvelope& envelope);
// The review's view as a load shows it at `detail`, never shown: the line of each row of the
// review, the line of each value it lists, and how many lines its list holds. None on a bar the
// program's preset coordinator does not run.
struct ImportReviewViewReading {
    std::vector<std::string> rowLines;
    std::vector<std::string> valueLines;
    std::size_t listLines = 0;
};
std::optional<ImportReviewViewReading> importReviewView(const BarController& bar,
                                                        const SharedConfigImportReview& review,
                                                        SharedConfigImportReviewDetail detail);
// The two texts of an alert a preset action would show.
struct PresetAlertTexts {
    std::string message;
    std::string informative;
};
// The review's alert, built and never shown.
PresetAlertTexts importReviewAlert(const SharedConfigImportReview& review);

// The header lines (name, author, description) of the review's view at `detail`, as the load
// door's review alert shows it; none without the program's preset coordinator.
std::optional<std::vector<std::string>>
sharedFileReviewWordLines(const BarController& bar, const SharedConfigImportReview& review,
                          SharedConfigImportReviewDetail detail);

// The review of a decoded file against the live configuration, as the load door makes it before
// it asks which parts to keep; none on a bar the program's preset coordinator does not run.
std::optional<SharedConfigImportReview>
configurationFileReview(const BarController& bar,
                        const SharedConfigDeclaredBags::ImportReading& reading);

// The Save command's part offer as the command makes it, `typed` entered into its three fields as
// typing would (none: the fields as they open), drawn at its own size as PNG and never shown;
// none without the program's preset coordinator or when nothing could be drawn.
std::optional<std::vector<std::uint8_t>>
partOfferPNG(const BarController& bar, const std::optional<SharedConfigAuthorWords>& typed);

// The settings undo steps as the bar's step controls present them now (whether each way can be
// stepped, and the names of the next steps), the presentation the settings window's header and the
// bar's menu entries are made from; none without the program's settings coordinator.
std::optional<SettingsStepPresentation> barStepPresentation(const BarController& bar);
// What a step header made over the bar's own step actions, as the settings window makes its own,
// says its way back reaches once brought up to date: its button's tip. None on a bar without a
// settings port.
std::optional<std::string> barStepHeaderBackTarget(const std::shared_ptr<BarController>& bar);

// The combination the bar's installed keymap binds each command to, as its stored text
// ("control+option+left"), by command identifier: what the bar answers key presses with now.
std::map<std::string, std::string> installedKeyBindings(const BarController& bar);
// Every bag the bar's settings store holds, by extension identifier, an extension without a bag
// left out; empty on a bar without a settings store.
std::map<std::string, SettingsBag> settingsBags(const BarController& bar);
// The class the bar's own loader gives the candidate, as it classifies one before a load (the
// candidate is not loaded); none on a bar without a loader.
std::optional<Classification> loaderClassification(const BarController& bar,
                                                   const ExtensionCandidate& candidate);
// The review's view as a load opens it at `detail` (its list at the top, as it opens), drawn over
// the window background and encoded as PNG, never shown; none without the program's preset
// coordinator or a picture.
std::optional<std::vector<std::uint8_t>> importReviewViewPNG(const BarController& bar,
                                                             const SharedConfigImportReview& review,
                                                             SharedConfigImportReviewDetail detail);

// The part offer the Save command opens, made as the command makes it (its parts from the
// settings' destinations now, its opening selection from the bar's user defaults, the parts that
// carry nothing named) and never shown: the ids of the parts it offers in its order, those
// checked, its checkboxes' titles in that order, the ids it names as carrying nothing and, when
// `withPicture`, the view drawn over the window background as PNG (none when it drew nothing).
// None without the program's preset coordinator.
struct PartOfferReading {
    std::vector<std::string> offeredIDs;
    std::set<std::string> checkedIDs;
    std::vector<std::string> boxTitles;
    std::set<std::string> emptyIDs;
    std::optional<std::vector<std::uint8_t>> png;
};
std::optional<PartOfferReading> partOffer(const BarController& bar, bool withPicture);

// The whole configuration a load of the decoded file keeping the parts `keeping` would apply,
// the file's kept values laid over the live configuration as the load door lays them, as JSON
// text, never applied or written; none without the program's preset coordinator. Throws what the
// narrowing or the overlay throws.
std::optional<std::string> importOverlayText(const BarController& bar,
                                             const SharedConfigDeclaredBags::ImportReading& reading,
                                             const std::set<std::string>& keeping);

} // namespace inspection

} // namespace vorlane
