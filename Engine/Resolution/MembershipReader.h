// What an item source sees of the user's membership changes: the override in force for its own
// source and scope, read afresh on every call.
#pragma once

#include "Engine/Resolution/MembershipOverride.h"

namespace vorlane {

class MembershipReader {
public:
    virtual ~MembershipReader() = default;

    // The override in force now; MembershipOverride::none() when the user changed nothing.
    virtual MembershipOverride current() const = 0;
};

} // namespace vorlane
