// The listed entry drag probe: a folder held on a fixture bar opens its hover tower, whose
// entries (a file and a nested folder of the fixture) are not bar items, so the resolution host
// knows no source for them. A drag of such an entry must still begin under the document or the
// folder source, its item reference must still name the file once it has crossed the pasteboard
// as JSON, and a drag that began inside the tower and ended outside it must leave the listing as
// it was when the tower opens again.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view folderListedDragVariable = "VORLANE_PROBE_FOLDER_LISTED_DRAG";
inline constexpr std::string_view folderListedDragDirVariable =
    "VORLANE_PROBE_FOLDER_LISTED_DRAG_DIR";
inline constexpr std::string_view folderListedDragTag = "FOLDER-LISTED-DRAG-1";

// The fixture's names and the readings the criteria are made of, pure so they read the same on
// every stage.
namespace FolderListedDragChecks {

inline constexpr int fixtureNumber = 1019;
inline constexpr std::string_view fileName = "dragged-file.txt";
inline constexpr std::string_view fileContents = "contents\n";
inline constexpr std::string_view nestedName = "Nested";
inline constexpr std::string_view folderPrefix = "vorlane-folder-listed-drag";

// The held folder (the fixture folder itself) and its two entries.
struct Fixture {
    std::filesystem::path folder;
    std::string filePath;
    std::string nestedPath;
    ItemIdentity folderIdentity;
    ItemIdentity fileIdentity;
    ItemIdentity nestedIdentity;
};
Fixture fixtureIn(const std::filesystem::path& folder);

// The identities, ascending.
std::vector<std::string> sortedIdentities(const std::vector<ItemIdentity>& listed);
// Whether the listing holds both the file and the nested folder (other entries do not matter).
bool listsBoth(const std::vector<std::string>& listed, const Fixture& fixture);

// The file's path as the document source reads it back from the item reference a drag of the
// entry carries, once the reference has been encoded as JSON and decoded again: none when the
// drag began under no source, under another source than the document source, or when the
// reference did not survive the round trip.
std::optional<std::string> wireRoundTripPath(const std::optional<std::string>& sourceID,
                                             const ItemIdentity& identity,
                                             const std::string& documentSourceID);

// What the fixture does not cover, printed on every verdict that gets past the set-up.
std::string blindSpotText();
// "failed=[a,b] " and the blind spot.
std::string verdictDetail(const std::vector<std::string>& failed);

} // namespace FolderListedDragChecks

// The run with its fixture bar on the given stage; it ends through the run's output.
platform::Task<void> runFolderListedEntryDrag(ProbeRun probe, ProbeBarStage stage);

// The probe's entry: starts the run on the launch's executor and the program's stage; the run
// ends the process.
void runFolderListedEntryDragProbe(const ProbeRun& run);

} // namespace vorlane::probes
