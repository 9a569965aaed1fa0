// Two checks of groups a drag forms, walked on the drag's draft and a user group store of the
// check's own, without a bar. The transient group: a group dropped onto an item lives only in the
// overlay while the drag lasts, is saved by the commit as any user group is, and leaves nothing
// in the store once a second drag dissolves it. The desktops tile: dragging an item over the
// tile the desktops source contributes engages no group, and dropping it there only reorders.
// Each draws its stages into its evidence folder and ends with one verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/DragDraft.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view transientGroupTag = "TRANSIENT-GROUP-LIFECYCLE";
inline constexpr std::string_view transientGroupDirVariable =
    "VORLANE_PROBE_TRANSIENT_GROUP_PNG_DIR";
inline constexpr std::string_view spacesTileTargetTag = "SPACES-TILE-GROUPING-TARGET-EXCLUSION";
inline constexpr std::string_view spacesTileTargetDirVariable =
    "VORLANE_PROBE_SPACES_TILE_TARGET_PNG_DIR";

// The stage lines of a walk, joined by "; " on the verdict line.
struct DraftWalk {
    bool passed = false;
    std::vector<std::string> stages;
    std::string detail() const;
};

// The transient group's walk over a, b and c of one source: a dropped onto b forms [b, a] under
// `token`, the commit saves it, and a second drag takes a out again, which dissolves it.
DraftWalk walkTransientGroup(const std::string& token);

// Whether the identity is the desktops tile: its source, as the draft hints it, is the desktops
// source. An identity without a hint is not.
bool isDesktopsTile(const DragDraft& draft, const ItemIdentity& identity);
// The desktops tile walk: a is dragged over the tile (no target may engage) and dropped after
// it (a reorder, no group anywhere).
DraftWalk walkSpacesTileTarget();

void runTransientGroupProbe(const ProbeRun& run);
void runSpacesTileTargetProbe(const ProbeRun& run);

} // namespace vorlane::probes
