// The identity under which what the user does to an item (its pinned place, its dressed look)
// is stored. A window token names one run of its application, so an application that stands on
// the bar through its only window keeps those changes under the application ("group:app:" and
// its identifier), the identity its group takes once it has several windows: they then follow it
// across restarts, new windows and grouping. Every other item keeps them under its own identity.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"

#include <vector>

namespace vorlane::KeptIdentity {

// `identity` among `sourceItems`, the items of its source's last poll: the application's
// identity for a window item that is the one item of its application there (none other carries
// its "app:" trait, and there is no group of the application), else `identity` itself.
ItemIdentity of(const ItemIdentity& identity, const std::vector<SourceItem>& sourceItems);

} // namespace vorlane::KeptIdentity
