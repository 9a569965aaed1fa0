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
