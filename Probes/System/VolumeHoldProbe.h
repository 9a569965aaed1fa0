// The volume hold probe: a volume of the check's own disk image, attached beside a fixture bar,
// shows as an item "volume:<mount point>"; dropped on the trash item it is ejected (unmounted,
// its item gone, nothing on it deleted); an eject refused while a file on it is held open leaves
// the item and a notice saying why; no volume reaches the stored configuration or bar state; the
// volume source's setting hides and shows the item; and no source file of the program names a
// mounting call, since the bar never mounts a volume itself. One verdict line lists the failed
// and unmeasured criteria.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view volumeHoldVariable = "VORLANE_PROBE_VOLUME_HOLD";
inline constexpr std::string_view volumeHoldEvidenceVariable = "VORLANE_PROBE_VOLUME_HOLD_DIR";

// The calls that would mount a volume on this desktop: through GIO, UDisks2's tool or its bus
// method, or the system call's header.
inline constexpr std::array<std::string_view, 6> mountCallPatterns{"g_volume_mount",
                                                                   "g_file_mount_enclosing_volume",
                                                                   "g_file_mount_mountable",
                                                                   "udisksctl mount",
                                                                   "\"Mount\"",
                                                                   "<sys/mount.h>"};

// The program's source folders the scan reads, relative to the source root.
inline constexpr std::array<std::string_view, 8> mountScanFolders{
    "Platform", "Engine", "Sources", "Strategies", "Hosting", "Vorlane", "VorlaneRunner", "Probes"};

struct MountCallScan {
    // "<file name>:<pattern>", in the order of folders, files (sorted by path) and patterns.
    std::vector<std::string> occurrences;
    std::size_t filesScanned = 0;
};

// Reads every .cpp and .h file under each folder (relative to `root`; a folder that cannot be
// read is skipped) but the check's own (their name without its extension is `ownFileStem`),
// which hold the patterns, and lists each pattern each holds.
MountCallScan scanForMountCalls(const std::filesystem::path& root,
                                const std::vector<std::string>& folders,
                                const std::vector<std::string>& patterns,
                                std::string_view ownFileStem);

// "failed=[a,b] unmeasured=[c]": the names in order, no quotes, no spaces.
std::string volumeHoldVerdictText(const std::vector<std::string>& failed,
                                  const std::vector<std::string>& unmeasured);

void runVolumeHoldProbe(const ProbeRun& run);

} // namespace vorlane::probes
