// Builds the sealed web view of a canvas: script on, an in-memory profile of its own, the asset
// scheme answered by the owner's callback and nothing else, the page script injected at document
// end into the top frame, the owner's rule list, and the canvas navigation rule.
#pragma once

#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebCanvasView.h"
#include "Platform/Web/WebSchemeAnswer.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane::platform {

struct CanvasWebView {
    std::shared_ptr<WebCanvasView> view;
    // The view keeps its policy alive; a caller may drop this.
    std::shared_ptr<CanvasNavigationPolicy> policy;
};

namespace CanvasWebViewFactory {

inline constexpr bool scriptEnabled = true;

// `answer` serves the asset scheme (the owner permits only the hashes the canvas was made for);
// `pageScript` is injected into every page the view loads; `ruleList` is the content rule list
// as JSON text, compiled once per text. A list that does not compile is not tried again: the
// canvas then runs without it, its other seals still holding.
CanvasWebView makeWebView(WebSchemeAnswer answer, std::string pageScript,
                          std::string_view ruleList);

} // namespace CanvasWebViewFactory

} // namespace vorlane::platform
