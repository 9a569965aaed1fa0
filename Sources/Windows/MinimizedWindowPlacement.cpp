// The minimized window placement's raw values.
#include "Sources/Windows/MinimizedWindowPlacement.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

const platform::RawTextTable<MinimizedWindowPlacement>& table() {
    static const platform::RawTextTable<MinimizedWindowPlacement> instance(
        "MinimizedWindowPlacement",
        {{MinimizedWindowPlacement::keepsPlace, "keeps-place"},
         {MinimizedWindowPlacement::foldsIntoApplication, "folds-into-application"}});
    return instance;
}

} // namespace

const std::string& rawValue(MinimizedWindowPlacement value) {
    return table().toString(value);
}

std::optional<MinimizedWindowPlacement> parseMinimizedWindowPlacement(std::string_view text) {
    return table().parse(text);
}

const std::vector<MinimizedWindowPlacement>& allMinimizedWindowPlacements() {
    static const std::vector<MinimizedWindowPlacement> cases{
        MinimizedWindowPlacement::keepsPlace, MinimizedWindowPlacement::foldsIntoApplication};
    return cases;
}

} // namespace vorlane
