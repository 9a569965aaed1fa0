// The united gesture bindings.
#include "Engine/Contributions/GestureBindingUnionRegistry.h"

#include <utility>

namespace vorlane {

// Stores each registered gesture list whole, as one payload of a shared UnionRegistry, and
// flattens the live lists on request. Disposing the token from registerBindings drops that list
// from later unionList results.
GestureBindingUnionRegistry::GestureBindingUnionRegistry()
    : registrations_(Registrations::create("GestureBindingUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable>
GestureBindingUnionRegistry::registerBindings(std::vector<GestureBinding> bindings) {
    return registrations_->add(std::move(bindings));
}

std::vector<GestureBinding> GestureBindingUnionRegistry::unionList() const {
    std::vector<GestureBinding> bindings;
    for (const auto& registration : registrations_->registrations()) {
        // Lists [a, b] and then [c] give a, b, c.
        bindings.insert(bindings.end(), registration.payload.begin(), registration.payload.end());
    }
    return bindings;
}

} // namespace vorlane
