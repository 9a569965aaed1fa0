// Compiling and matching content rule lists.
#include "Platform/Web/WebBlockRules.h"

#include <nlohmann/json.hpp>

namespace vorlane::platform {

std::optional<WebBlockRules> WebBlockRules::compile(std::string_view encoded) {
    const auto list = nlohmann::json::parse(encoded, nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    WebBlockRules rules;
    for (const auto& rule : list) {
        if (!rule.is_object() || !rule.contains("trigger") || !rule.contains("action")) {
            return std::nullopt;
        }
        const auto& trigger = rule["trigger"];
        const auto& action = rule["action"];
        if (!trigger.is_object() || !action.is_object() || !trigger.contains("url-filter") ||
            !trigger["url-filter"].is_string() || !action.contains("type") ||
            !action["type"].is_string()) {
            return std::nullopt;
        }
        if (action["type"].get<std::string>() != "block") {
            continue;
        }
        try {
            rules.filters_.emplace_back(trigger["url-filter"].get<std::string>(),
                                        std::regex::ECMAScript | std::regex::icase |
                                            std::regex::optimize);
        } catch (const std::regex_error&) {
            return std::nullopt;
        }
    }
    return rules;
}

bool WebBlockRules::blocks(std::string_view url) const {
    for (const auto& filter : filters_) {
        if (std::regex_search(url.begin(), url.end(), filter)) {
            return true;
        }
    }
    return false;
}

} // namespace vorlane::platform
