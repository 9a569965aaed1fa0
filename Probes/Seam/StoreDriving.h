// The acts a check performs on a running bar's settings, configuration and stores: settings
// written, configurations applied, loaded, saved and exported, retained versions kept and
// stepped through, the stored arrangement seeded, extensions installed, loaded and withdrawn.
// Main thread only; on a bar the program's makers did not make, each does nothing.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Presets/PresetActionResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BarController;

namespace driving {

// A setting written as a control of the settings window writes one, through the window's own
// editing port: recorded in the open undo step and stored before the call returns, the live
// apply and the save asked for. False, writing nothing, on a bar whose settings offer the window
// no editing port.
bool writeSetting(BarController& bar, const std::string& extensionID, const std::string& key,
                  const std::string& value);
// The running bar brought in line with one written chrome value, as a settings control does.
void applyChromeChange(BarController& bar, const std::string& extensionID, const std::string& key);
// A file picked for the bar to wear, as the open panel hands it to the bar; nothing adopted on
// a bar the program's settings coordinator does not run.
platform::Task<BarMediaPickOutcome> pickMedia(BarController& bar, std::string path);
// One render pass, as the shell asks for one; false when the pass drew nothing.
platform::Task<bool> refresh(BarController& bar);

// A configuration applied whole, as a loaded file or an applied version is: the bar takes it on
// later turns, and saves it once it has when `persist`.
void applyConfiguration(BarController& bar, const PresetEnvelope& envelope, bool persist);
// A shipped preset applied as the preset menu applies one (0 is Berth, 1 Keel, 2 Spar), written
// afterwards when `write`; false when it did not apply.
bool applyShippedPreset(BarController& bar, int index, bool write);
// Leaving a previewed version without applying it, as the History page's way back does.
void revertVersionPreview(BarController& bar);
// A configuration file the user picked, loaded as the Load command loads it: reviewed, narrowed
// to the parts `choosing` keeps, applied as one step, saved and kept as a version.
using ConfigurationPartChoice =
    std::function<std::optional<SharedConfigPartSelection>(const SharedConfigImportReview& review)>;
PresetActionResult loadConfigurationFile(BarController& bar, const std::filesystem::path& path,
                                         const ConfigurationPartChoice& choosing);
// Configuration bytes loaded whole with every check of a load, as a file the user loads whole
// is once decoded; saved and kept as a version when `persist`. `name` is for the log alone.
PresetActionResult loadConfigurationBytes(BarController& bar,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist);
// The settings window's reset of the arrangement, or of every setting, as one undoable step.
void resetConfiguration(BarController& bar, BarResetScope scope);
// The settings window's step back and forward through its undo steps.
void stepBack(BarController& bar);
void stepForward(BarController& bar);
// The step back and forward entries of the bar's menu (or of an item's menu), as the menu shows
// them; choosing one (its action) is the user's choice of it. Empty on a bar without the
// program's input router.
std::vector<platform::MenuItem> barStepMenuEntries(BarController& bar, bool itemMenu);
// The reclaim of stored media no configuration wears, as the launch runs it when the user turned
// it on (nothing while the preference is off).
platform::Task<void> reclaimUnwornMediaAsAtLaunch(BarController& bar);

// The entry titled `title` of the menu a row of the Library list opens for the stored file (built
// afresh over the bar, as the settings window builds it), its action run as choosing the entry
// runs it; whether the list answered with its rows, which it does for an entry that acts. False,
// running nothing, without such an entry.
bool chooseLibraryRowMenuEntry(BarController& bar, const std::string& hash,
                               const std::string& title);

// The storage settings' switch for reclaiming unworn media at each launch, turned as the person
// turns it: written into the defaults the bar's media parts read.
void setAutomaticMediaReclaim(std::shared_ptr<platform::UserDefaults> defaults, bool on);

// The stored group record forgotten, as a bar state without it would leave it. No user act
// serves: a person's Ungroup (the group's menu) also takes the group's place away and seats its
// members again, while the checks that forget a record measure the step back over an earlier
// reset for a group whose record alone is gone, as when its bar state is replaced outside the
// bar.
void forgetUserGroupRecord(BarController& bar, std::string_view identityToken);

// The configuration panels' modals, recorded.
//
// Before the bar is built: `services` gets configuration panels that record every alert, save
// panel and open panel the bar asks them to show and answer without showing a window (an alert
// its first button, a save or open panel cancelled). The reader answers every modal asked for
// so far, in order: "alert", "save" or "open".
std::function<std::vector<std::string>()>
recordConfigurationPanelModals(BarControllerServices& services);

// Saving and loading shared configuration files.
//
// The live configuration written to `path` as the save control writes a shared file: narrowed
// to the selection's checked parts, under `words`; true when the file was written.
bool saveConfigurationFile(BarController& bar, const std::filesystem::path& path,
                           const SharedConfigPartSelection& selection,
                           const SharedConfigAuthorWords& words);
// The configuration and the bar state saved now, as the bar saves them after a change.
void saveConfigurationNow(BarController& bar);
// The live configuration kept as an automatic version, as the bar keeps one after a change
// (one equal to the newest is skipped); the version kept, none when none was.
std::optional<HistoryEntry> keepVersionNow(BarController& bar);

// The live configuration written to `path` as the save command writes a shared file with every
// part of the settings checked and this computer's own words; true when it was written.
bool exportConfiguration(BarController& bar, const std::filesystem::path& path);

// An extension installed while the bar runs, loaded by the bar's own loader as one found in the
// Extensions folder is; none on a bar without a loader.
std::optional<ActivationStatus> installExtension(BarController& bar,
                                                 const ExtensionCandidate& candidate);
// An installed extension removed, every contribution of it withdrawn; false when its manifest
// does not let the user disable it, or the bar has no loader.
bool removeExtension(BarController& bar, const std::string& id);

// Saving a shared file through the part offer.
//
// What the Save command's part offer and save panel came to: the offer made as the command makes
// it, `typed` entered into its three fields as typing would (none: the fields left as they open),
// the save panel made around it and never shown, its file name replaced by `fileName` when one is
// given, and the live configuration written under the name the panel then holds, inside `folder`,
// narrowed to `selection`, with the words the offer then holds. None without the program's preset
// coordinator.
struct PartOfferSave {
    // The name, author and description fields as the offer opened.
    std::vector<std::string> fieldsAtOpen;
    // The words the offer held when the file was written.
    SharedConfigAuthorWords offerWords;
    // The panel's accessory is the offer's own view, not a copy or a surface of its own.
    bool panelCarriesOffer = false;
    // The file name the panel proposed before any renaming, and the one it held at the save.
    std::string proposedFileName;
    std::string savedFileName;
    bool written = false;
};
std::optional<PartOfferSave>
saveThroughPartOffer(BarController& bar, const std::filesystem::path& folder,
                     const std::optional<SharedConfigAuthorWords>& typed,
                     const std::optional<std::string>& fileName,
                     const SharedConfigPartSelection& selection);

// The pins, membership edits, looks and item preferences of a stored bar state put into the
// bar's override stores, as the launch seeds them from the stored state (user groups are not
// touched). No user act serves short of quitting and starting the bar again over that state,
// which would end the fixture bar the check goes on to drive.
void restoreStoredArrangement(BarController& bar, const BarState& state);

// An extension without an image loaded by the bar's own loader, as the bar loads a built-in one
// at start: its contributions register with the bar's registries. The status the loader gives;
// failedToLoad on a bar without a loader.
ActivationStatus loadExtensionInProcess(BarController& bar, const ExtensionCandidate& candidate);
// The loaded extension withdrawn by the bar's loader, every contribution it registered going
// with it; false when the loader holds no active extension of that identifier.
bool withdrawExtension(BarController& bar, const std::string& extensionID);

// The cap on retained versions.
// The number of automatic versions the bar keeps set, as the History settings' control sets it:
// stored in the defaults the bar reads it from, so its next version keeps at most that many.
// Nothing on a bar without defaults.
void setHistoryRetentionCap(BarController& bar, std::int64_t cap);

// The bar's items resolved anew, as a refresh resolves them, by their resolved ids; empty on a
// bar without a resolution host.
platform::Task<std::unordered_map<std::string, SourceItem>>
resolveItemsNow(std::shared_ptr<BarController> bar);

} // namespace driving

} // namespace vorlane
