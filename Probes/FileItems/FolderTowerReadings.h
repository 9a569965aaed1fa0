// What the folder tower probes share: the held folder put on the fixture bar through the folder
// source, the hover tower opened on it and read (its entries' titles, its rows, its panel), the
// guard that keeps a fixture's removal inside the evidence folder, and the reading of the bar
// state and configuration files after a save. The readings are pure, so their tests need no bar.
#pragma once

#include "Probes/FileItems/FileItemProbeKit.h"

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// How long a tower, a column or a changed surface is waited for, and how often it is looked at.
inline constexpr platform::Duration folderTowerWait = std::chrono::milliseconds(1500);
inline constexpr platform::Duration folderTowerPoll = std::chrono::milliseconds(15);

// The title an item's render resolves to; empty when the render is not of the attributes form or
// carries no title.
std::string resolvedEntryTitle(const SourceItem& item);

// The titles of the entries drawn in `rows`, in row order; a row without an entry is passed over.
std::vector<std::string>
entryTitlesInRowOrder(const std::vector<ItemIdentity>& rows,
                      const std::unordered_map<ItemIdentity, SourceItem>& entries);
// The titles of every entry.
std::set<std::string> entryTitleSet(const std::unordered_map<ItemIdentity, SourceItem>& entries);
// The identities of every entry.
std::set<std::string> entryIdentitySet(const std::unordered_map<ItemIdentity, SourceItem>& entries);

// A set in the standard textual form: each element in double quotes, ", " between, in brackets.
std::string setForm(const std::set<std::string>& elements);
// "(x, y, width, height)", each number with at least one fractional digit.
std::string rectangleText(const platform::Rect& rect);
// An optional identity as "Optional(\"<token>\")", or "nil".
std::string optionalIdentityText(const std::optional<ItemIdentity>& identity);

// What the bar state file and the configuration file say of one held folder after a save.
struct HeldFolderStorage {
    // The state file was read and decodes as a bar state.
    bool stateRead = false;
    // Its membership overrides add the folder under the folder source.
    bool statePinsFolder = false;
    // Its item preferences keep the choice's key for the folder under the folder source.
    bool stateKeepsChoice = false;
    // The configuration file was read and parses as JSON.
    bool configRead = false;
    // Some key or text of the configuration names the folder's path.
    bool configNamesFolder = false;

    bool passed() const {
        return stateRead && statePinsFolder && stateKeepsChoice && configRead && !configNamesFolder;
    }
    // "state-read=<b> pinned=<b> choice=<b> config-read=<b> config-names-folder=<b>".
    std::string readings() const;
};

// Reads the two files' bytes (none: unreadable) for the folder `identity` held by `sourceID`,
// whose choice is stored under `choiceKey`. An unreadable or undecodable file never counts as
// clean.
HeldFolderStorage readHeldFolderStorage(const std::optional<std::vector<std::uint8_t>>& state,
                                        const std::optional<std::vector<std::uint8_t>>& config,
                                        const ItemIdentity& identity, std::string_view sourceID,
                                        std::string_view choiceKey);

// Of the fixture bar: the folder source's identifier when a source taking pins is registered under
// it, or none.
std::optional<std::string> registeredFolderSource(const BarController& bar);
// The program's tower as it stands; none when the bar has other towers.
using FolderTower = std::optional<inspection::TowerReading>;
FolderTower folderTowerOf(const BarController& bar);
// Whether the tower's panel is shown.
bool towerPanelVisible(const FolderTower& tower);
// How many of the program's shown panels are the tower's own panel.
int towerPanelShownCount(const FolderTower& tower);
// The shown panels of the program.
std::size_t shownPanelCount();

// How long a stored pin is given to reach the bar before the folder's view is looked for.
inline constexpr platform::Duration heldFolderPinSettle = std::chrono::milliseconds(400);
// What the held folder the fixture bar started with came to: whether the folder source is
// registered (no folder is held without it) and its identifier, and the view the folder drew
// (none: none).
struct PinnedHeldFolder {
    bool wired = false;
    std::string sourceID;
    std::optional<inspection::ItemViewReading> view;
};
// The held folder (kept in the stored arrangement the bar started over) looked for: the registered
// folder source read, the bar refreshed, the pin let settle and the folder's view found.
platform::Task<PinnedHeldFolder> findHeldFolderView(std::shared_ptr<BarController> bar,
                                                    ItemIdentity identity,
                                                    platform::Executor* executor);
// Writes one text setting of the hover tower strategy through the settings store's writer.
platform::Task<void> writeHoverTowerSetting(std::shared_ptr<BarController> bar, std::string key,
                                            std::string value);
// Invokes a verb on the item through the bar's verb router, with no item of the caller's.
platform::Task<void> invokeBarVerb(std::shared_ptr<BarController> bar, std::string verb,
                                   ItemIdentity identity);
// Opens the tower on the item view, then waits until the tower holds entries or the wait ends;
// whether it held entries in time. Nothing opens without the program's towers or a view.
platform::Task<bool> openFolderTowerAndWait(platform::Executor& executor,
                                            std::shared_ptr<BarController> bar,
                                            std::optional<inspection::ItemViewReading> view);
// Closes the tower at once.
void dismissFolderTower(BarController& bar);

// Asks for a configuration save and waits until it ran (at most `limit`), then reads both
// store files; `saved` tells whether the save had run.
struct StoredFiles {
    bool saved = false;
    std::optional<std::vector<std::uint8_t>> state;
    std::optional<std::vector<std::uint8_t>> config;
};
platform::Task<StoredFiles> saveAndReadStoreFiles(platform::Executor& executor,
                                                  std::shared_ptr<BarController> bar,
                                                  platform::Duration limit);

} // namespace vorlane::probes
