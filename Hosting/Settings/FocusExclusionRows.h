// The rows of Focus mode's never-hide list in the settings window: the running applications
// it may protect, then the protected ones that are not running.
#pragma once

#include "Hosting/Settings/SettingsListRow.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// A running application offered in the never-hide list.
struct FocusExclusionCandidate {
    std::string bundleID;
    std::string name;

    bool operator==(const FocusExclusionCandidate&) const = default;
};

namespace FocusExclusionRows {

inline constexpr std::string_view notRunningTag = "Not running";

// The running candidates by name (case-insensitive; equal names keep their order), one row per
// application (a candidate repeating an earlier one's identifier adds none), each on while
// excluded, then every excluded identifier no candidate carries, ascending, tagged "Not running"
// and on.
std::vector<SettingsListRow> rows(const std::vector<FocusExclusionCandidate>& running,
                                  const std::set<std::string>& excluded);
// Inserts the identifier when `isExcluded`, removes it otherwise.
std::set<std::string> toggled(std::set<std::string> set, const std::string& bundleID,
                              bool isExcluded);

} // namespace FocusExclusionRows

} // namespace vorlane
