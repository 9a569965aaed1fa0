// How a minimized window's item is marked: not at all, or dimmed by the window state marks.
#pragma once

#include "Engine/Model/TextSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Raw values "none" and "dim", in that order.
enum class MinimizedMarkStyle { hidden, dim };

const std::string& rawValue(MinimizedMarkStyle value);
// Exactly "none" or "dim"; any other text (letter case counts) gives no style.
std::optional<MinimizedMarkStyle> parseMinimizedMarkStyle(std::string_view text);
const std::vector<MinimizedMarkStyle>& allMinimizedMarkStyles();
// The window-state traits the style leaves unmarked: {"signify:minimized"} for hidden, nothing
// for dim.
TextSet hiddenSignifyStates(MinimizedMarkStyle value);

} // namespace vorlane
