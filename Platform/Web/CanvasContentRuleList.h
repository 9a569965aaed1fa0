// The rule list every canvas web view carries: it blocks each URL scheme a page could use to
// reach past the asset scheme (the web and web sockets, file transfer, local files, blobs,
// about pages and script URLs), whatever frame asks.
#pragma once

#include "Platform/Web/WebBlockRules.h"

#include <string>

namespace vorlane::platform {

namespace CanvasContentRuleList {

// "app.vorlane.canvas.scheme-guard"
const std::string& identifier();
// The rule list as JSON text, built once.
const std::string& encoded();
// `encoded` compiled, once for the process; absent when it did not compile, which is not tried
// again (the canvases then run without it; their other seals still hold).
const std::optional<WebBlockRules>& compiled();

} // namespace CanvasContentRuleList

} // namespace vorlane::platform
