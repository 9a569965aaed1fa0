// The edge tokens and what each gives the chrome.
#include "Strategies/Chrome/ChromeEdgeName.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

const platform::RawTextTable<ChromeEdgeName>& tokenTable() {
    // Built on the first call and then kept, so no other static's initialisation can reach it too
    // early.
    static const platform::RawTextTable<ChromeEdgeName> table(
        "ChromeEdgeName", {{ChromeEdgeName::horizontalEnd, "bottom"},
                           {ChromeEdgeName::horizontalStart, "top"},
                           {ChromeEdgeName::verticalStart, "left"},
                           {ChromeEdgeName::verticalEnd, "right"}});
    return table;
}

// Labels only: parsing goes through tokenTable(), so "Bottom" is not accepted as a stored token.
const platform::RawTextTable<ChromeEdgeName>& displayTable() {
    static const platform::RawTextTable<ChromeEdgeName> table(
        "ChromeEdgeName", {{ChromeEdgeName::horizontalEnd, "Bottom"},
                           {ChromeEdgeName::horizontalStart, "Top"},
                           {ChromeEdgeName::verticalStart, "Left"},
                           {ChromeEdgeName::verticalEnd, "Right"}});
    return table;
}

} // namespace

const std::string& rawValue(ChromeEdgeName edge) {
    return tokenTable().toString(edge);
}

std::optional<ChromeEdgeName> parseChromeEdgeName(std::string_view text) {
    return tokenTable().parse(text);
}

const std::string& displayName(ChromeEdgeName edge) {
    return displayTable().toString(edge);
}

const std::vector<ChromeEdgeName>& allChromeEdgeNames() {
    // Written out by hand in enum order. The compiler does not check it, so a new case has to be
    // added here and in both tables.
    static const std::vector<ChromeEdgeName> all{
        ChromeEdgeName::horizontalEnd, ChromeEdgeName::horizontalStart,
        ChromeEdgeName::verticalStart, ChromeEdgeName::verticalEnd};
    return all;
}

Orientation orientation(ChromeEdgeName edge) {
    switch (edge) {
    case ChromeEdgeName::horizontalEnd:
    case ChromeEdgeName::horizontalStart:
        return Orientation::horizontal;
    case ChromeEdgeName::verticalStart:
    case ChromeEdgeName::verticalEnd:
        return Orientation::vertical;
    }
    // Reached only by a value outside the four cases, for instance one made by a cast. It matches
    // the default edge, as does the fallback in crossSide.
    return Orientation::horizontal;
}

// Start and end are positions across the bar's axis, so the bottom and the right share a side
// although their orientations differ.
CrossSide crossSide(ChromeEdgeName edge) {
    switch (edge) {
    case ChromeEdgeName::horizontalEnd:
    case ChromeEdgeName::verticalEnd:
        return CrossSide::end;
    case ChromeEdgeName::horizontalStart:
    case ChromeEdgeName::verticalStart:
        return CrossSide::start;
    }
    return CrossSide::end;
}

// For example, verticalEnd gives a vertical chrome on the end side.
ChromeConfig chromeConfig(ChromeEdgeName edge) {
    ChromeConfig config;
    config.orientation = orientation(edge);
    config.crossSide = crossSide(edge);
    return config;
}

} // namespace vorlane
