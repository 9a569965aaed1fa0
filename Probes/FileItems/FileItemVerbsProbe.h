// The file verbs of held documents, held folders and the entries a held folder lists: which items
// offer reveal, open with and move to trash (a held document whose file is gone offers none),
// that each verb reaches the host's handler with the item's own file, that move to trash really
// moves the file (into a scratch trash inside the fixture root, never the user's trash), and that
// the item menu grows by exactly the three rows, keeps every row it had, and hides and restores
// the reveal row through its row setting. The fixture lives in the probe's evidence folder.
#pragma once

#include "Engine/Model/TextSet.h"
#include "Hosting/Files/DesktopOpener.h"
#include "Hosting/Files/LiveTrashService.h"
#include "Platform/Scheduling/Worker.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view fileItemVerbsVariable = "VORLANE_PROBE_FILE_ITEM_VERBS";
inline constexpr std::string_view fileItemVerbsDirVariable = "VORLANE_PROBE_FILE_ITEM_VERBS_DIR";
inline constexpr std::string_view fileItemVerbsFolderName = "vorlane-968-file-item-verbs";
inline constexpr std::string_view fileItemVerbsTag = "FILE-ITEM-VERBS";

// The probe's own entries of the fixture root, and the paths inside them.
struct FileItemVerbsFixture {
    std::filesystem::path root;
    std::filesystem::path held;    // "held-968.txt"
    std::filesystem::path folder;  // "Folder968"
    std::filesystem::path entry;   // "Folder968/entry-968.txt"
    std::filesystem::path gone;    // "gone-968.txt", never made
    std::filesystem::path trash;   // "Trash968", the scratch trash
    std::filesystem::path trashMe; // "trashme-968.txt"

    static FileItemVerbsFixture under(const std::filesystem::path& root);
    // What a run removes and builds again, each with everything in it; nothing else of the root
    // is touched.
    std::vector<std::filesystem::path> rebuiltEntries() const;
    // Every path the probe writes, moves, removes or names.
    std::vector<std::filesystem::path> allPaths() const;
};

// Whether every path lies strictly inside the root: its lexical form below the root's followed
// by a separator ("/tmp/ab" is not inside "/tmp/a"), no path a symbolic link, and the path as
// the file system resolves it still below the resolved root (so an entry inside a linked folder
// cannot reach outside either). Reads the file system; nothing is changed.
bool fixturePathsStayInside(const std::filesystem::path& root,
                            const std::vector<std::filesystem::path>& paths);

// Moves the file into the scratch trash folder under its own last component; whether the move
// succeeded (every error counts as not moved). The scratch trash's handler: runs on any thread.
bool moveIntoScratchTrash(const std::string& path, const std::filesystem::path& trashFolder);

// The three file verbs among the keys.
TextSet fileVerbsAmong(const TextSet& keys);

// Whether the handler was handed exactly one URL, the file URL of `path`.
bool routedExactlyTo(const std::vector<std::string>& urls, const std::filesystem::path& path);

// The titles of `from` that `in` does not carry, in the order of `from`, each once.
std::vector<std::string> titlesMissingFrom(const std::vector<std::string>& from,
                                           const std::vector<std::string>& in);
// Whether the added titles are exactly the three verb rows' titles.
bool addedExactlyTheVerbRows(const std::vector<std::string>& added);
// Whether `off` is `shown` with every `title` row left out and nothing else changed.
bool onlyTheRowLeft(const std::vector<std::string>& shown, const std::vector<std::string>& off,
                    std::string_view title);

// "failed=[...] unmeasured=[...] fixtureRoot=<root>", each list in double quotes, ", " between.
std::string fileItemVerbsSummary(const std::vector<std::string>& failed,
                                 const std::vector<std::string>& unmeasured,
                                 const std::filesystem::path& root);

// "PROBE <criterion>: SKIP needs:live-check (<reason>)"; the criterion joins `unmeasured`.
void reportProbeCriterionNeedsLiveCheck(ProbeReport& report, std::string_view criterion,
                                        std::string_view reason,
                                        std::vector<std::string>& unmeasured);

// What a run is staged with beside its launch: the fixture bar's stage (its base also brings the
// live document and folder services the sources are made over) and what the scratch trash
// service runs on. The program's stage is the kit's with a worker, the desktop's opener and the
// system's trash sounds of its own.
struct FileItemVerbsStage {
    ProbeBarStage bar;
    std::shared_ptr<platform::Worker> trashWorker;
    std::shared_ptr<DesktopOpener> opener;
    std::shared_ptr<TrashSoundPlaying> sounds;

    static FileItemVerbsStage program();
};

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runFileItemVerbsProbe(const ProbeRun& run);
// The same over a stage of the caller's (tests stage their own bar base and trash worker).
void runFileItemVerbsProbeOn(const ProbeRun& run, FileItemVerbsStage stage);

} // namespace vorlane::probes
