// Where an extension registers bindings of scroll steps along the bar.
#pragma once

#include "Engine/Surface/GestureBinding.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <vector>

namespace vorlane {

class GestureBindingRegistry {
public:
    virtual ~GestureBindingRegistry() = default;

    // Never fails; the token withdraws exactly this list.
    virtual std::shared_ptr<platform::Disposable>
    registerBindings(std::vector<GestureBinding> bindings) = 0;
};

} // namespace vorlane
