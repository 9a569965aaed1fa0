// The panel's logical corner flags and their JSON form as an array of tokens.
#include "Engine/Surface/PanelCornerSet.h"

#include <array>
#include <utility>

namespace vorlane {

namespace {

struct TokenEntry {
    PanelCornerSet member;
    std::string_view token;
};

// Also the order in which tokens are written.
constexpr std::array<TokenEntry, 4> kTokens{{
    {PanelCornerSet::startOuter, "start-outer"},
    {PanelCornerSet::startInner, "start-inner"},
    {PanelCornerSet::endOuter, "end-outer"},
    {PanelCornerSet::endInner, "end-inner"},
}};

} // namespace

std::optional<PanelCornerSet> PanelCornerSet::member(std::string_view token) {
    for (const auto& entry : kTokens) {
        if (entry.token == token) {
            return entry.member;
        }
    }
    return std::nullopt;
}

std::vector<std::string> PanelCornerSet::storedTokens() const {
    std::vector<std::string> tokens;
    for (const auto& entry : kTokens) {
        if (contains(entry.member)) {
            tokens.emplace_back(entry.token);
        }
    }
    return tokens;
}

void fromJson(const platform::JsonReader& reader, PanelCornerSet& out) {
    PanelCornerSet result;
    for (const auto& element : reader.asArray()) {
        if (const auto member = PanelCornerSet::member(element.asString())) {
            result = result | *member;
        }
    }
    out = result;
}

} // namespace vorlane
