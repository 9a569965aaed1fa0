// Where a minimized window sits when it belongs to a group of its application's windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Raw values "keeps-place" and "folds-into-application", in that order.
enum class MinimizedWindowPlacement { keepsPlace, foldsIntoApplication };

const std::string& rawValue(MinimizedWindowPlacement value);
// Exactly one of the two raw values; any other text gives no placement.
std::optional<MinimizedWindowPlacement> parseMinimizedWindowPlacement(std::string_view text);
const std::vector<MinimizedWindowPlacement>& allMinimizedWindowPlacements();

} // namespace vorlane
