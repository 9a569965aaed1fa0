// The host's baseline bindings.
#include "Hosting/Extensions/HostInputBindings.h"

#include "Engine/Model/CapabilityKeys.h"

namespace vorlane {

const std::vector<InputBinding>& HostInputBindings::baseline() {
    // The lambda runs once, on the first call; other threads arriving meanwhile wait for it to
    // finish, and later calls return a reference to the same list.
    static const std::vector<InputBinding> bindings = [] {
        ItemFilter filter;
        filter.capabilityKeys = TextSet{std::string(CapabilityKeys::activate)};
        return std::vector<InputBinding>{InputBinding{
            PointerButton::primary, ModifierSet{}, std::string(CapabilityKeys::activate), filter}};
    }();
    return bindings;
}

} // namespace vorlane
