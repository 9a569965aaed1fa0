// Where an extension registers pointer bindings on the bar's own surface, outside any item.
#pragma once

#include "Engine/Surface/BarSurfaceBinding.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <vector>

namespace vorlane {

class BarSurfaceBindingRegistry {
public:
    virtual ~BarSurfaceBindingRegistry() = default;

    // Never fails; the token withdraws exactly this list.
    virtual std::shared_ptr<platform::Disposable>
    registerBindings(std::vector<BarSurfaceBinding> bindings) = 0;
};

} // namespace vorlane
