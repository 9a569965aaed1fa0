// The navigation rule of a canvas web view: only asset-scheme URLs load, and the top frame
// navigates exactly once (to the canvas page), while frames inside may load asset documents as
// often as they like.
#pragma once

#include "Platform/Web/WebNavigation.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::platform {

// "vorlane-asset"
const std::string& assetURLScheme();

// Whether `text` parses, strictly, as a URL whose scheme is the asset scheme. For the
// self-checks' page, which takes a base URL from its caller and loads nothing under one that is
// not the scheme's own: the strict parse is the toolkit's, which only this library links.
bool isWellFormedAssetURL(const std::string& text);

// The planted fault of the one top-level navigation: every later one is let through as well.
inline constexpr std::string_view allowsSecondMainFrameNavigationFault =
    "canvas-policy-allows-second-main-frame-navigation";

class CanvasNavigationPolicy final {
public:
    bool hasAllowedMainFrameNavigation() const { return hasAllowedMainFrameNavigation_; }

    // True when the URL exists and its scheme is exactly the asset scheme (case-sensitive).
    static bool isPermitted(const std::optional<std::string>& url);

    WebNavigationVerdict decide(const WebNavigationAction& action);

private:
    bool hasAllowedMainFrameNavigation_ = false;
};

} // namespace vorlane::platform
