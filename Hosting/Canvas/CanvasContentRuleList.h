// The rule list that blocks every scheme a canvas page could reach outside the asset scheme:
// the web and web socket schemes in both forms, file transfer in both, local files, blobs,
// about pages and script URLs, whatever frame asks. One rule per scheme pattern, each anchored
// at the start of the URL and ended by the colon.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorlane::CanvasContentRuleList {

inline constexpr std::string_view identifier = "app.vorlane.canvas.scheme-guard";
inline constexpr std::array<std::string_view, 7> schemePatterns = {
    "https?", "wss?", "ftps?", "file", "blob", "about", "javascript"};

// The planted fault of the list: the web schemes' rule left out. A canvas refuses every other
// scheme anyway, so only a view that lets them through shows the list's own hole.
inline constexpr std::string_view letsTheWebThroughFault = "canvas-rule-list-lets-the-web-through";

// The list as JSON text without whitespace: [{"trigger":{"url-filter":"^<pattern>:"},
// "action":{"type":"block"}}, ...] in the order of schemePatterns.
const std::string& encoded();

// Whether a load of the URL is blocked by the list, as an engine evaluates its filters: the URL
// starts with a listed scheme and its colon, letters compared without case.
bool blocks(std::string_view url);

} // namespace vorlane::CanvasContentRuleList
