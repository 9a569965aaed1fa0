// The scheme guard's rule list, written once and compiled once.
#include "Platform/Web/CanvasContentRuleList.h"

#include "Platform/Scheduling/MainThread.h"

#include <array>

namespace vorlane::platform::CanvasContentRuleList {

const std::string& identifier() {
    static const std::string value = "app.vorlane.canvas.scheme-guard";
    return value;
}

const std::string& encoded() {
    static const std::string value = [] {
        static constexpr std::array<const char*, 7> patterns = {
            "https?", "wss?", "ftps?", "file", "blob", "about", "javascript"};
        std::string text = "[";
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            if (i > 0) {
                text += ",";
            }
            text += R"({"trigger":{"url-filter":"^)";
            text += patterns[i];
            text += R"(:"},"action":{"type":"block"}})";
        }
        return text + "]";
    }();
    return value;
}

const std::optional<WebBlockRules>& compiled() {
    assertMainThread("CanvasContentRuleList.compiled");
    static const std::optional<WebBlockRules> rules = WebBlockRules::compile(encoded());
    return rules;
}

} // namespace vorlane::platform::CanvasContentRuleList
