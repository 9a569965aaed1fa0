// The host's registries that extensions fill.
#include "Engine/Extensions/ExtensionHostRegistries.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Gathers the registries handed in by the host into one object and refuses to exist with a gap in
// the set. Both ways of making it end in the constructor, where `required` passes each pointer
// through or throws `std::invalid_argument` naming the missing argument. `forTesting` first turns
// a plain service map into a `ServiceTable`, then hands everything on to that same constructor.
template <class T> std::shared_ptr<T> required(std::shared_ptr<T> value, const char* field) {
    if (!value) {
        throw std::invalid_argument(std::string("ExtensionHostRegistries: null ") + field);
    }
    return value;
}

} // namespace

// The initialisers run in the order the fields are declared in the class, which this list matches,
// so with several null arguments the first in that order is the one reported. A throw part-way
// releases the pointers already stored, and no half-filled object is left behind.
ExtensionHostRegistries::ExtensionHostRegistries(
    std::shared_ptr<ResolutionHosting> resolution, std::shared_ptr<ChromeStrategyRegistry> chrome,
    std::shared_ptr<ExpansionStrategyRegistry> expansion,
    std::shared_ptr<CommandRegistryHost> commands,
    std::shared_ptr<InputBindingUnionRegistry> bindings,
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings,
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings,
    std::shared_ptr<HostServiceResolving> services,
    std::shared_ptr<DeclaredSettingsPaneRegistry> settingsPanes,
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds)
    : resolution_(required(std::move(resolution), "resolution")),
      chrome_(required(std::move(chrome), "chrome")),
      expansion_(required(std::move(expansion), "expansion")),
      commands_(required(std::move(commands), "commands")),
      bindings_(required(std::move(bindings), "bindings")),
      barSurfaceBindings_(required(std::move(barSurfaceBindings), "barSurfaceBindings")),
      gestureBindings_(required(std::move(gestureBindings), "gestureBindings")),
      services_(required(std::move(services), "services")),
      settingsPanes_(required(std::move(settingsPanes), "settingsPanes")),
      badgeKinds_(required(std::move(badgeKinds), "badgeKinds")) {}

std::shared_ptr<ExtensionHostRegistries> ExtensionHostRegistries::forTesting(
    std::shared_ptr<ResolutionHosting> resolution, std::shared_ptr<ChromeStrategyRegistry> chrome,
    std::shared_ptr<ExpansionStrategyRegistry> expansion,
    std::shared_ptr<CommandRegistryHost> commands,
    std::shared_ptr<InputBindingUnionRegistry> bindings,
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings,
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings, ServiceTable::Services services,
    std::shared_ptr<DeclaredSettingsPaneRegistry> settingsPanes,
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds) {
    // The table is created before the constructor runs, so a null service in the map is reported
    // by `ServiceTable::create` with its key, ahead of any null registry. An empty map is accepted
    // and gives an empty table that can still be bound into.
    return std::make_shared<ExtensionHostRegistries>(
        std::move(resolution), std::move(chrome), std::move(expansion), std::move(commands),
        std::move(bindings), std::move(barSurfaceBindings), std::move(gestureBindings),
        ServiceTable::create(std::move(services)), std::move(settingsPanes), std::move(badgeKinds));
}

} // namespace vorlane
