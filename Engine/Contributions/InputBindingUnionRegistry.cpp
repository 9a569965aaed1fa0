// The united pointer bindings on bar items.
#include "Engine/Contributions/InputBindingUnionRegistry.h"

#include <utility>

namespace vorlane {

// Stores each registered pointer list whole, as one payload of a shared UnionRegistry, and joins
// the live lists when asked. A vector returned earlier by unionList is a copy and does not follow
// later changes.
InputBindingUnionRegistry::InputBindingUnionRegistry()
    : registrations_(Registrations::create("InputBindingUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable>
InputBindingUnionRegistry::registerBindings(std::vector<InputBinding> bindings) {
    return registrations_->add(std::move(bindings));
}

std::vector<InputBinding> InputBindingUnionRegistry::unionList() const {
    std::vector<InputBinding> bindings;
    for (const auto& registration : registrations_->registrations()) {
        // Arrival order is kept, and equal bindings are not merged.
        bindings.insert(bindings.end(), registration.payload.begin(), registration.payload.end());
    }
    return bindings;
}

} // namespace vorlane
