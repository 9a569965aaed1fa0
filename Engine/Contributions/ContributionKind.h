// The kinds of contribution an extension may declare; each is written as its own name.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

enum class ContributionKind {
    itemSource,
    layoutManager,
    command,
    inputBinding,
    barSurfaceBinding,
    gestureBinding,
    viewFactory,
    itemDecoration,
    menu,
    expansionStrategy,
    chromeStrategy,
    materialRealizer,
    previewRealizer,
    settingsPane,
    badgeKind,
    hostService,
};

// The raw text equals the case name.
const std::string& toString(ContributionKind kind);
// Exact, case-sensitive match of a raw text; any other text gives nullopt.
std::optional<ContributionKind> parseContributionKind(std::string_view text);

nlohmann::json toJson(ContributionKind kind);
// A string naming a kind; anything else is a dataCorrupted decoding error.
void fromJson(const platform::JsonReader& reader, ContributionKind& out);

} // namespace vorlane
