// The united item decorations.
#include "Engine/Contributions/DecorationUnionRegistry.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

DecorationUnionRegistry::DecorationUnionRegistry()
    : registrations_(Registrations::create("DecorationUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable>
DecorationUnionRegistry::registerDecoration(std::shared_ptr<ItemDecoration> decoration) {
    if (!decoration) {
        throw std::invalid_argument("DecorationUnionRegistry.registerDecoration: null decoration");
    }
    return registrations_->add(std::move(decoration));
}

std::vector<std::shared_ptr<ItemDecoration>> DecorationUnionRegistry::ordered() const {
    return registrations_->payloads();
}

} // namespace vorlane
