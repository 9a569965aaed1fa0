// Whether launchers stand in a section of their own or among the window items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class LauncherArrangement {
    ownSection,   // "own-section": section "launchers"
    intermingled, // "intermingled": section "primary"
};

const std::vector<LauncherArrangement>& allLauncherArrangements();
const std::string& toString(LauncherArrangement arrangement);
// Exactly "own-section" or "intermingled"; any other text gives nothing.
std::optional<LauncherArrangement> parseLauncherArrangement(std::string_view text);
// The section a launcher goes to under the arrangement.
std::string_view launcherSection(LauncherArrangement arrangement);

} // namespace vorlane
