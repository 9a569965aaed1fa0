// Grouping by application keeps what the user set on an item while the item changes identity:
// one window of an application draws as a plain window item, a second window turns it into the
// application's group, and closing that window collapses the group back to the surviving
// window's own item. Across both changes the item's pin and its look edit follow it to the new
// identity, and nothing stays behind under the old one. The bar runs over window and Space
// stand-ins, so no real application is involved.
#pragma once

#include "Engine/Look/RenderOverride.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view byAppTransitionVariable = "VORLANE_PROBE_BY_APP_TRANSITION";

// The fixture's names, and the readings the checks are made of, pure so they read the same on
// every stage.
namespace ByAppTransitionChecks {

inline constexpr std::string_view bundleX = "app.vorlane.probe.transition.x";
inline constexpr std::string_view bundleCompanion = "app.vorlane.probe.transition.companion";
inline constexpr std::string_view windowX1 = "window:app.vorlane.probe.transition.x:1";
inline constexpr std::string_view windowX2 = "window:app.vorlane.probe.transition.x:2";
inline constexpr std::string_view windowCompanion =
    "window:app.vorlane.probe.transition.companion:1";
inline constexpr std::string_view groupX = "group:app:app.vorlane.probe.transition.x";
inline constexpr std::string_view spaceID = "probe.space.by-app-transition";
inline constexpr std::string_view renamedLabel = "Probe X Renamed";

// The one identity among `identities` that contains `needle`; none when no identity or more
// than one does (a group and a plain item of the same application both count as one each).
std::optional<std::string> liveIdentity(const std::vector<std::string>& identities,
                                        std::string_view needle);
// "[" then each identity in double quotes, separated by ", ", then "]".
std::string identityList(const std::vector<std::string>& identities);
// The placement's JSON form, or "nil".
std::string placementText(const std::optional<ItemPlacement>& placement);
// The override's JSON form, or "nil".
std::string renderOverrideText(const std::optional<RenderOverride>& value);
// Pinned at exactly `ordinal`.
bool pinnedAt(const std::optional<ItemPlacement>& placement, std::int64_t ordinal);
// Present and labelled "Probe X Renamed".
bool carriesRenamedLabel(const std::optional<RenderOverride>& value);

} // namespace ByAppTransitionChecks

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runByAppGroupTransitionProbe(const ProbeRun& run);

} // namespace vorlane::probes
