// Where a probe's scratch files go: a new private folder of its own, made by mkdtemp (mode 0700,
// a name no other process can have taken or planted), never a fixed or guessed name in the shared
// temporary folder. A file a probe needs goes inside such a folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

struct ProbeScratchFolder {
    // Absent when none could be made.
    std::optional<std::filesystem::path> folder;
    // Why none could be made ("no private scratch folder could be made in ...: ..."); empty
    // otherwise.
    std::string failure;
};

// The shared temporary folder (TMPDIR, else /tmp); none when that names no folder, which is
// refused rather than replaced by another.
std::optional<std::filesystem::path> probeTemporaryFolder();

// A new folder "<prefix>XXXXXX" (mkdtemp's six characters) in `parent`, or in the temporary
// folder when `parent` is empty.
ProbeScratchFolder makeProbeScratch(std::string_view prefix,
                                    const std::filesystem::path& parent = {});

// How the probe that runs refuses when a scratch folder cannot be made: its refusal line, status
// 2. The router sets it for the probe it starts; where none is set (tests) nothing is printed.
using ProbeScratchRefusal = std::function<void(std::string_view reason)>;
void setProbeScratchRefusal(ProbeScratchRefusal refusal);

// makeProbeScratch, for the kit's own staging, which holds no report to refuse with: when no
// folder could be made the running probe's refusal ends the process (in tests, where nothing
// ends it, none is answered).
std::optional<std::filesystem::path> probeScratchOrRefuse(std::string_view prefix);

} // namespace vorlane::probes
