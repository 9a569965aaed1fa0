// Where a layout manager would be registered. The resolution host fixes its layout manager when
// it is built, so every registration through this interface is refused.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

// Places resolved items into the bar's sections; its operations join with the layout records.
class LayoutManager;

class LayoutRegistry {
public:
    virtual ~LayoutRegistry() = default;

    // Throws ExtensionError::layoutManagerAlreadyRegistered in the host's implementation.
    virtual std::shared_ptr<platform::Disposable>
    registerLayoutManager(std::shared_ptr<LayoutManager> manager) = 0;
};

} // namespace vorlane
