// An item source whose members the user edits by dropping things onto the bar.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/ItemSource.h"
#include "Platform/Scheduling/Task.h"

#include <optional>

namespace vorlane {

class MembershipMutableSource : public ItemSource {
public:
    // The identity of the member the source makes or finds for the dropped payload, or none when
    // it takes nothing from this drop.
    virtual platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) = 0;

    // Whether a member taken from a drop is also placed where it was dropped.
    virtual bool pinsAtDropPosition() const { return false; }
};

} // namespace vorlane
