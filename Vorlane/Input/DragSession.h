// The state of drags over the bar that the input router keeps between events: the drag machine,
// the items still settling after a release, the accept-drop removal waiting for its refresh, the
// one item carrying a drop mark and the file-drop verdicts of the current drag. Made once with
// the router and reused by every drag; the drag routing fills it as a drag goes.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/DragMachine.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Geometry/Geometry.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace vorlane::input {

struct DragSession {
    DragMachine machine;
    // Released items flying to their places, from where they were let go.
    std::unordered_map<ItemIdentity, platform::Rect> settleOrigins;
    // An item an accept-drop took away, hidden until the refresh shows it gone.
    std::optional<ItemIdentity> pendingAcceptDropRemoval;
    // The one item carrying a takes-drop or refuses-drop border.
    std::optional<ItemIdentity> dropMarkedIdentity;
    // The file-drop verdict per identity token for the current drag; emptied when it ends.
    std::map<std::string, ApplicationFileDrop::Mark> dropMarkVerdicts;
    // The identity an item drag is anchored on (a member's container for a member drag).
    std::optional<ItemIdentity> itemDragAnchorIdentity;
};

} // namespace vorlane::input
