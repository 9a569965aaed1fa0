// Where an extension registers pointer bindings on bar items.
#pragma once

#include "Engine/Surface/InputBinding.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <vector>

namespace vorlane {

class InputBindingRegistry {
public:
    virtual ~InputBindingRegistry() = default;

    // Never fails; the token withdraws exactly this list.
    virtual std::shared_ptr<platform::Disposable>
    registerBindings(std::vector<InputBinding> bindings) = 0;
};

} // namespace vorlane
