// The members an item expands to, as everything that opens, lists or counts them reads them.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Common/SourceItemList.h"

#include <vector>

namespace vorlane {

// The list the item's "expandable" capability answers; empty when the item has no handler for it
// or the handler fails, since a member list that cannot be had counts as none. A cancellation
// while the handler is awaited passes on to the caller.
platform::Task<std::vector<SourceItem>> expandableMembers(const SourceItem& item);

} // namespace vorlane
