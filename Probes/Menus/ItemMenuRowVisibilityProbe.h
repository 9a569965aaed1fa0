// Every row of a bar item's menu can be hidden by its setting and brought back by it: on a fixture
// bar holding one window, four kinds of row (a capability row, the host's own Customize row, a
// row the application verbs contribute, and one standing behind its own divider) each leave the
// menu alone and come back in their place, the divided row takes its divider with it, and every
// row the menu shows is governed by a setting. Pictures of the row lists are its evidence.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view itemMenuRowsVariable = "VORLANE_PROBE_ITEM_MENU_ROWS";
inline constexpr std::string_view itemMenuRowsImageDirVariable = "VORLANE_PROBE_IMAGE_DIR";

// Draws the titles top to bottom, black on white, one row each, and writes the picture as a PNG
// file into the folder; the file's path only when it was written.
std::optional<std::filesystem::path> renderRowList(const std::vector<std::string>& titles,
                                                   const std::filesystem::path& folder,
                                                   const std::string& name);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runItemMenuRowVisibilityProbe(const ProbeRun& run);

} // namespace vorlane::probes
