// The file drag-out probe: a document and a folder held on a fixture bar carry their real files
// when dragged off the bar. Each resolves to its own path, and the pasteboard item a drag writes
// reads back as a file URL of that path; the drag offers only a copy outside the program and a
// copy or a move inside it; the real end of an item drag leaves a taken item pinned and unpins
// one nobody took; carrying out is on by default and, switched off per kind, leaves the drag
// with no file; the saved configuration holds neither the fixture's paths nor its identities.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Drags.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view fileDragOutVariable = "VORLANE_PROBE_FILE_DRAG_OUT";
inline constexpr std::string_view fileDragOutDirVariable = "VORLANE_PROBE_FILE_DRAG_OUT_DIR";
inline constexpr std::string_view fileDragOutTag = "FILE-DRAG-OUT-1";

// The fixture's names and the readings the criteria are made of, pure so they read the same on
// every stage.
namespace FileDragOutChecks {

inline constexpr int fixtureNumber = 1021;
inline constexpr std::string_view documentName = "held-document.txt";
inline constexpr std::string_view documentContents = "contents\n";
inline constexpr std::string_view folderName = "Held Folder";
inline constexpr std::string_view folderPrefix = "vorlane-file-drag-out";

struct Fixture {
    std::filesystem::path folder;
    std::string documentPath;
    std::string folderPath;
    ItemIdentity documentIdentity;
    ItemIdentity folderIdentity;
};
Fixture fixtureIn(const std::filesystem::path& folder);

// The path of a file URL; none for no URL or one that names no local file.
std::optional<std::string> pathOfURL(const std::optional<std::string>& url);

// The path of the first file URL a pasteboard of its own reads back after the item was written
// to it; none without an item or without a file URL on it. The pasteboard is cleared again.
std::optional<std::string> pasteboardFilePath(const std::optional<platform::PasteboardItem>& item);

// Whether the override keeps the identity a member: among the added ones and not removed.
bool keepsPinned(const MembershipOverride& membership, const ItemIdentity& identity);
// Whether the override no longer makes it one: not among the added ones, or removed too.
bool leftUnpinned(const MembershipOverride& membership, const ItemIdentity& identity);

// What the saved configuration says of the fixture.
struct ConfigurationReading {
    // The save was seen landing after it was asked for.
    bool saved = false;
    // The file was there and read as a JSON document.
    bool readable = false;
    // Characters (code points) of its text; 0 when unreadable.
    std::size_t characters = 0;
    // A key or a text value of it holds a fixture path, or a fixture identity.
    bool carriesPath = false;
    bool carriesIdentity = false;
};
ConfigurationReading readConfiguration(bool saved,
                                       const std::optional<std::vector<std::uint8_t>>& bytes,
                                       const Fixture& fixture);
// "configText.count=<n> saved=<b> readable=<b>".
std::string configurationDetail(const ConfigurationReading& reading);

// What the fixture does not cover, printed on every verdict.
std::string blindSpotText();
// "failed=[a,b] " and the blind spot.
std::string verdictDetail(const std::vector<std::string>& failed);

} // namespace FileDragOutChecks

// The run with its fixture bar on the given stage; it ends through the run's output.
platform::Task<void> runFileDragOut(ProbeRun probe, ProbeBarStage stage);

// The probe's entry: starts the run on the launch's executor and the program's stage; the run
// ends the process.
void runFileDragOutProbe(const ProbeRun& run);

} // namespace vorlane::probes
