// A navigation a web page asks for, and what its owner answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform {

enum class WebNavigationVerdict { allow, cancel };

struct WebNavigationAction {
    // The request's URL as the engine spells it; absent when it has none.
    std::optional<std::string> url;
    // Whether the frame it targets is the top frame; absent when it targets no frame.
    std::optional<bool> targetsMainFrame;
    bool operator==(const WebNavigationAction&) const = default;
};

using WebNavigationDecider = std::function<WebNavigationVerdict(const WebNavigationAction&)>;

} // namespace vorlane::platform
