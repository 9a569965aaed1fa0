// The host's registry of the pointer bindings on the bar surface that extensions contribute: every
// extension's lists united in registration order, each withdrawn by its own token.
#pragma once

#include "Engine/Contributions/BarSurfaceBindingRegistry.h"
#include "Engine/Contributions/UnionRegistry.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main-thread owned; constructed empty.
class BarSurfaceBindingUnionRegistry final : public BarSurfaceBindingRegistry {
public:
    using Registrations = UnionRegistry<std::vector<BarSurfaceBinding>>;

    BarSurfaceBindingUnionRegistry();
    BarSurfaceBindingUnionRegistry(const BarSurfaceBindingUnionRegistry&) = delete;
    BarSurfaceBindingUnionRegistry& operator=(const BarSurfaceBindingUnionRegistry&) = delete;

    // Accepts any list, an empty one or one equal to a list registered already. The token
    // withdraws exactly this registration; a second dispose, or one after the registry is gone,
    // does nothing.
    std::shared_ptr<platform::Disposable>
    registerBindings(std::vector<BarSurfaceBinding> bindings) override;

    // The lists of the live registrations joined, earliest registration first and each list in
    // its own order, so the earlier of two clashing bindings comes first. Built on every call.
    std::vector<BarSurfaceBinding> unionList() const;

    const Registrations& registrations() const { return *registrations_; }

private:
    std::shared_ptr<Registrations> registrations_;
};

} // namespace vorlane
