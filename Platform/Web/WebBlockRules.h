// A content rule list compiled for the engine: every rule whose URL filter matches a request's
// URL and whose action is "block" refuses that request.
#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

class WebBlockRules {
public:
    // The list's JSON text: an array of objects with a "trigger" holding a "url-filter" (a
    // regular expression, matched without regard to case, as content rule lists are by
    // default) and an "action" with a "type". Absent when the text is no such list or a filter is
    // no regular expression; rules of other action types are kept out.
    static std::optional<WebBlockRules> compile(std::string_view encoded);

    bool blocks(std::string_view url) const;
    std::size_t size() const { return filters_.size(); }

private:
    std::vector<std::regex> filters_;
};

} // namespace vorlane::platform
