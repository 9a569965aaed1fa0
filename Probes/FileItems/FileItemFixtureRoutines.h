// Small routines the drag probes of held files share: the textual form of a value that may be
// missing, and the laying out of the fixture
// entries (the folder doubles as the fixture root, so only the entries about to be built are
// removed, and only once every one of them is known to lie inside it).
#pragma once

#include "Probes/FileItems/FileItemProbeKit.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// Optional("<text>") around a present text, "nil" for a missing one.
std::string optionalQuotedText(const std::optional<std::string>& value);
// Optional(<text>) around a present value written bare (a URL), "nil" for a missing one.
std::string optionalBareText(const std::optional<std::string>& value);

// One entry of a fixture: a file with its contents, or an empty folder.
struct FixtureEntry {
    std::string name;
    bool isFolder = false;
    std::string contents;
};

// Makes the folder (with its parents), removes each entry by name and builds it anew; every
// file-system error is passed over (a missing entry shows in the criteria that need it). Refuses
// to touch anything, answering false, when an entry's name is not one plain component or would
// land outside the folder.
bool layOutFixtureEntries(const std::filesystem::path& folder,
                          const std::vector<FixtureEntry>& entries);

// Lays the entries out in `folder` (layOutFixtureEntries), then builds the fixture bar of the
// probe's one application. When either fails it reports "setup" FAIL, ends the run early with
// the verdict summary and answers null.
platform::Task<std::shared_ptr<BarController>>
stageOneApplicationFixture(ProbeReport* report, std::string tag, std::filesystem::path folder,
                           std::vector<FixtureEntry> entries, int probeNumber, ProbeBarStage stage);

} // namespace vorlane::probes
