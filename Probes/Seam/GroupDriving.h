// The acts a check performs on a running bar's user groups: a group made for the fixture, and the
// edits a person makes of a group (renamed as the Rename Group alert's answer renames it,
// dissolved as the Ungroup row dissolves it, items pinned in the order a drop leaves them).
// Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <string>
#include <vector>

namespace vorlane {

class BarController;

namespace driving {

// A new group "New Group" holding the members as given, written as the group store's own edit
// writes one (the gesture settle scheduled, the bar state written at once). The fixture's set-up:
// the drag that makes a group joins two items at a time, while a fixture starts from a group of
// any number of members, made before it measures anything.
void makeUserGroup(BarController& bar, const std::vector<ItemIdentity>& members);
// The group renamed, as the answer to its Rename Group alert renames it; nothing without it.
void renameUserGroup(BarController& bar, const std::string& identityToken, const std::string& name);
// The group dissolved, its members seated where it stood, as its Ungroup row dissolves it.
void ungroupUserGroup(BarController& bar, const std::string& identityToken);
// The identities pinned at their places in `order`, as a drop's release pins the rendered order;
// with `settle`, one coalesced save asked for and the gesture settle scheduled, as after a drop.
void pinRenderedOrder(BarController& bar, const std::vector<ItemIdentity>& order, bool settle);

} // namespace driving

} // namespace vorlane
