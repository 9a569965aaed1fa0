// A strategy that expands a bar item into a sub-surface beside the bar (the hover tower is the
// built-in one): when the sub-surface opens and closes, and which children it shows.
#pragma once

#include "Engine/Surface/DismissTrigger.h"
#include "Engine/Surface/ExpansionTrigger.h"

namespace vorlane {

// Implementations are reference objects; the registry tells them apart by object identity.
//
// The asynchronous operation that lays out a parent's children joins this interface together
// with the child and sub-surface records it takes and returns.
class ExpansionStrategy {
public:
    virtual ~ExpansionStrategy() = default;

    virtual ExpansionTrigger trigger() const = 0;
    virtual DismissTrigger dismiss() const = 0;
};

} // namespace vorlane
