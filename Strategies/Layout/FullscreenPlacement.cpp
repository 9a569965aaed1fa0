// The full-screen placement tokens.
#include "Strategies/Layout/FullscreenPlacement.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Translates full-screen placements to and from their text tokens through one shared table, so
// writing and parsing cannot drift apart. Parsing reports unknown text as nullopt, and the
// settings reader on top of it turns that into the default.
const platform::RawTextTable<FullscreenPlacement>& table() {
    static const platform::RawTextTable<FullscreenPlacement> table(
        "FullscreenPlacement", {{FullscreenPlacement::inPlace, "inPlace"},
                                {FullscreenPlacement::gatherTrailing, "gatherTrailing"},
                                {FullscreenPlacement::gatherLeading, "gatherLeading"}});
    return table;
}

} // namespace

const std::string& rawValue(FullscreenPlacement placement) {
    return table().toString(placement);
}

std::optional<FullscreenPlacement> parseFullscreenPlacement(std::string_view text) {
    return table().parse(text);
}

// Callers that must tell bad text from a real choice need parseFullscreenPlacement: here
// "gatherLeft" and "gatherTrailing" give the same result.
FullscreenPlacement fullscreenPlacementSetting(const std::optional<std::string>& text) {
    if (!text) {
        return defaultFullscreenPlacement;
    }
    return parseFullscreenPlacement(*text).value_or(defaultFullscreenPlacement);
}

const std::vector<FullscreenPlacement>& allFullscreenPlacements() {
    // Kept by hand beside the table; a new placement has to be added to both.
    static const std::vector<FullscreenPlacement> all{FullscreenPlacement::inPlace,
                                                      FullscreenPlacement::gatherTrailing,
                                                      FullscreenPlacement::gatherLeading};
    return all;
}

} // namespace vorlane
