// Builds the sealed web view of a canvas: script on, an in-memory profile of its own, the asset
// scheme answered by the owner's callback and nothing else, the page script injected at document
// end into the top frame, the scheme guard's rule list, and the canvas navigation rule.
#pragma once

#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebCanvasView.h"
#include "Platform/Web/WebSchemeAnswer.h"

#include <memory>
#include <string>

namespace vorlane::platform {

struct CanvasWebView {
    std::shared_ptr<WebCanvasView> view;
    // The view keeps its policy alive; a caller may drop this.
    std::shared_ptr<CanvasNavigationPolicy> policy;
};

namespace CanvasWebViewFactory {

inline constexpr bool scriptEnabled = true;

// `answer` serves the asset scheme (the owner permits only the hashes the canvas was made for);
// `pageScript` is injected into every page the view loads.
CanvasWebView makeWebView(WebSchemeAnswer answer, std::string pageScript);

} // namespace CanvasWebViewFactory

} // namespace vorlane::platform
