// The option values of a hover tower's geometry keys, each stored as its token.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Whether a cell's title lies over its preview or is stacked with it: "overlay", "stacked".
enum class HoverTowerHeaderStyle { overlay, stacked };
// Which way the tower fills before it wraps: "along" the bar, "away" from it, or "auto" (square).
enum class HoverTowerGridFill { along, away, automatic };
// How an entry holding contents of its own reveals them: "beside" (a column opens on a rest) or
// "in-place" (on a click).
enum class HoverTowerNestedOpen { beside, inPlace };
// "start", "center", "end", "center-first-column".
enum class HoverTowerAlignment { start, center, end, centerFirstColumn };

// Construction from a token is exact (letter case counts); any other text gives nothing. The
// lists hold the cases in declaration order.
const std::string& rawValue(HoverTowerHeaderStyle value);
std::optional<HoverTowerHeaderStyle> parseHoverTowerHeaderStyle(std::string_view text);
const std::vector<HoverTowerHeaderStyle>& allHoverTowerHeaderStyles();

const std::string& rawValue(HoverTowerGridFill value);
std::optional<HoverTowerGridFill> parseHoverTowerGridFill(std::string_view text);
const std::vector<HoverTowerGridFill>& allHoverTowerGridFills();

const std::string& rawValue(HoverTowerNestedOpen value);
std::optional<HoverTowerNestedOpen> parseHoverTowerNestedOpen(std::string_view text);
const std::vector<HoverTowerNestedOpen>& allHoverTowerNestedOpens();

const std::string& rawValue(HoverTowerAlignment value);
std::optional<HoverTowerAlignment> parseHoverTowerAlignment(std::string_view text);
const std::vector<HoverTowerAlignment>& allHoverTowerAlignments();

} // namespace vorlane
