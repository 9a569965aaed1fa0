// The one table of contribution kinds and their raw texts.
#include "Engine/Contributions/ContributionKind.h"

#include "Platform/Json/RawTextTable.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

const platform::RawTextTable<ContributionKind>& table() {
    using K = ContributionKind;
    static const platform::RawTextTable<ContributionKind> kinds(
        "ContributionKind", {
                                {K::itemSource, "itemSource"},
                                {K::layoutManager, "layoutManager"},
                                {K::command, "command"},
                                {K::inputBinding, "inputBinding"},
                                {K::barSurfaceBinding, "barSurfaceBinding"},
                                {K::gestureBinding, "gestureBinding"},
                                {K::viewFactory, "viewFactory"},
                                {K::itemDecoration, "itemDecoration"},
                                {K::menu, "menu"},
                                {K::expansionStrategy, "expansionStrategy"},
                                {K::chromeStrategy, "chromeStrategy"},
                                {K::materialRealizer, "materialRealizer"},
                                {K::previewRealizer, "previewRealizer"},
                                {K::settingsPane, "settingsPane"},
                                {K::badgeKind, "badgeKind"},
                                {K::hostService, "hostService"},
                            });
    return kinds;
}

} // namespace

const std::string& toString(ContributionKind kind) {
    return table().toString(kind);
}

std::optional<ContributionKind> parseContributionKind(std::string_view text) {
    return table().parse(text);
}

nlohmann::json toJson(ContributionKind kind) {
    return table().toJson(kind);
}

void fromJson(const platform::JsonReader& reader, ContributionKind& out) {
    out = table().read(reader);
}

} // namespace vorlane
