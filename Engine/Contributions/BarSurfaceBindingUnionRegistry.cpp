// The united pointer bindings on the bar surface.
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"

#include <utility>

namespace vorlane {

BarSurfaceBindingUnionRegistry::BarSurfaceBindingUnionRegistry()
    : registrations_(Registrations::create("BarSurfaceBindingUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable>
BarSurfaceBindingUnionRegistry::registerBindings(std::vector<BarSurfaceBinding> bindings) {
    return registrations_->add(std::move(bindings));
}

std::vector<BarSurfaceBinding> BarSurfaceBindingUnionRegistry::unionList() const {
    std::vector<BarSurfaceBinding> bindings;
    for (const auto& registration : registrations_->registrations()) {
        bindings.insert(bindings.end(), registration.payload.begin(), registration.payload.end());
    }
    return bindings;
}

} // namespace vorlane
