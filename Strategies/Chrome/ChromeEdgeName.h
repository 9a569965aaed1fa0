// The screen edge the bar docks to, as the token stored under the chrome's "edge" key, and the
// orientation and cross side it gives the chrome.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Tokens "bottom", "top", "left", "right", in this case order.
enum class ChromeEdgeName { horizontalEnd, horizontalStart, verticalStart, verticalEnd };

// The edge a bar takes when nothing is stored: the bottom.
inline constexpr ChromeEdgeName defaultChromeEdgeName = ChromeEdgeName::horizontalEnd;

// The stored token.
const std::string& rawValue(ChromeEdgeName edge);
// The case whose token is exactly `text` (letter case counts), else nullopt.
std::optional<ChromeEdgeName> parseChromeEdgeName(std::string_view text);
// "Bottom", "Top", "Left", "Right".
const std::string& displayName(ChromeEdgeName edge);
// The four cases in case order.
const std::vector<ChromeEdgeName>& allChromeEdgeNames();

// Horizontal for the bottom and top, vertical for the left and right.
Orientation orientation(ChromeEdgeName edge);
// End for the bottom and right, start for the top and left.
CrossSide crossSide(ChromeEdgeName edge);

// A chrome at every default but the edge's orientation and cross side, for where only the edge
// is known.
ChromeConfig chromeConfig(ChromeEdgeName edge);

} // namespace vorlane
