// The shared packages the package bounds check offers a running bar, built in memory: four that
// each pass exactly one bound of the package reader (the archive's size, the total expansion,
// one entry's expansion and the number of entries) and two that stay just inside; and the
// snapshots of folders it compares before and after each offering.
#pragma once

#include "Engine/Configuration/PresetRefusal.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vorlane::probes {

// A package the reader must refuse, and which refusal it must be (its case alone).
struct RefusedPackageFixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::function<bool(const PresetRefusal&)> matches;
};

// A package the reader must accept.
struct AcceptedPackageFixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Random bytes from the system's secure source, exactly `count` of them; new ones every call.
std::vector<std::uint8_t> makeNoiseBytes(std::size_t count);

// "over-the-archive-bound", "over-the-total-expansion", "over-the-entry-ratio" and
// "over-the-entry-count", each carrying `config` as its configuration entry (the entry-ratio
// package carries a run of one letter instead); a package the writer refuses is empty.
std::vector<RefusedPackageFixture> makeRefusedFixtures(std::span<const std::uint8_t> config);
// "just-inside-the-archive-bound" and "just-inside-the-entry-count".
std::vector<AcceptedPackageFixture> makeJustInsideFixtures(std::span<const std::uint8_t> config);

// The refusal the package's bytes raise on import; malformedShape "the fixture did not refuse"
// when they import, or fail otherwise.
PresetRefusal refusalOfFixture(std::span<const std::uint8_t> bytes);

// Every regular file under a folder by its full path, with its bytes; a file that cannot be read
// is left out, and a missing folder holds nothing.
using FileSnapshot = std::map<std::string, std::vector<std::uint8_t>>;
FileSnapshot snapshotFiles(const std::filesystem::path& folder);

// The files under several folders together, and the names directly in the temporary folder.
struct TreeSnapshot {
    FileSnapshot files;
    std::set<std::string> temporaryNames;
};
TreeSnapshot snapshotTrees(const std::vector<std::filesystem::path>& folders,
                           const std::filesystem::path& temporary);

// "changed: <path>" and "gone: <path>" for the earlier files, "created: <path>" for the later
// ones, outside `ignoring`; then "temporary: <name>" for each new name in the temporary folder.
std::vector<std::string> describeTreeChanges(const TreeSnapshot& after, const TreeSnapshot& before,
                                             const std::vector<std::string>& ignoring);
// The paths the later files hold and the earlier do not, then the new temporary names.
std::vector<std::string> listNewPaths(const TreeSnapshot& after, const TreeSnapshot& before);
// "<n> files, all identical" when nothing differs, else the changes joined by " | ".
std::string describeTreeIdentity(const FileSnapshot& first, const FileSnapshot& second);

// No path ends with one of the names, nor does its last component (true for no names).
bool namesDenoteNothing(const std::vector<std::string>& names,
                        const std::vector<std::string>& paths);

} // namespace vorlane::probes
