// The registries extensions fill, kept together by the host for the life of the program: the
// resolution host's registries, strategies, commands, bindings, host services, settings pages
// and badge kinds.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/HostServiceResolving.h"
#include "Engine/Extensions/ServiceTable.h"
#include "Engine/Resolution/ResolutionHosting.h"

#include <memory>

namespace vorlane {

// Every field is fixed at construction and never null. Main thread only, like the registries.
class ExtensionHostRegistries final {
public:
    // Throws std::invalid_argument when any argument is null.
    ExtensionHostRegistries(std::shared_ptr<ResolutionHosting> resolution,
                            std::shared_ptr<ChromeStrategyRegistry> chrome,
                            std::shared_ptr<ExpansionStrategyRegistry> expansion,
                            std::shared_ptr<CommandRegistryHost> commands,
                            std::shared_ptr<InputBindingUnionRegistry> bindings,
                            std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings,
                            std::shared_ptr<GestureBindingUnionRegistry> gestureBindings,
                            std::shared_ptr<HostServiceResolving> services,
                            std::shared_ptr<DeclaredSettingsPaneRegistry> settingsPanes,
                            std::shared_ptr<BadgeKindUnionRegistry> badgeKinds);

    // The same, with the services given as a plain map and kept in a new ServiceTable.
    static std::shared_ptr<ExtensionHostRegistries>
    forTesting(std::shared_ptr<ResolutionHosting> resolution,
               std::shared_ptr<ChromeStrategyRegistry> chrome,
               std::shared_ptr<ExpansionStrategyRegistry> expansion,
               std::shared_ptr<CommandRegistryHost> commands,
               std::shared_ptr<InputBindingUnionRegistry> bindings,
               std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings,
               std::shared_ptr<GestureBindingUnionRegistry> gestureBindings,
               ServiceTable::Services services,
               std::shared_ptr<DeclaredSettingsPaneRegistry> settingsPanes,
               std::shared_ptr<BadgeKindUnionRegistry> badgeKinds);

    // Declaring the copy operations deleted also keeps the compiler from supplying moves. A
    // moved-from object would hold null pointers, and the accessors below would then dereference
    // them.
    ExtensionHostRegistries(const ExtensionHostRegistries&) = delete;
    ExtensionHostRegistries& operator=(const ExtensionHostRegistries&) = delete;

    // The accessors dereference without a check, relying on the constructor having rejected null.
    // Being const restricts only this object's pointers: the reference handed out is mutable, so a
    // caller holding a const `ExtensionHostRegistries` can still change the registries. The
    // reference carries no ownership, so it must not outlive the last shared owner of the
    // registry.
    ResolutionHosting& resolution() const { return *resolution_; }
    ChromeStrategyRegistry& chrome() const { return *chrome_; }
    ExpansionStrategyRegistry& expansion() const { return *expansion_; }
    CommandRegistryHost& commands() const { return *commands_; }
    InputBindingUnionRegistry& bindings() const { return *bindings_; }
    BarSurfaceBindingUnionRegistry& barSurfaceBindings() const { return *barSurfaceBindings_; }
    GestureBindingUnionRegistry& gestureBindings() const { return *gestureBindings_; }
    // Gives the directory through its interface, so callers can look services up and bind new ones
    // without knowing which implementation is behind it.
    HostServiceResolving& services() const { return *services_; }
    DeclaredSettingsPaneRegistry& settingsPanes() const { return *settingsPanes_; }
    BadgeKindUnionRegistry& badgeKinds() const { return *badgeKinds_; }

private:
    // The declaration order of these fields is also their initialisation order, and so decides
    // which null argument is reported first. Destruction runs the other way: `badgeKinds_` is
    // released first and `resolution_` last. Each release gives up one share only, so a registry
    // lives on while someone else still owns it. A further registry needs a field here, a
    // constructor parameter passed through `required`, and a matching parameter in `forTesting`.
    std::shared_ptr<ResolutionHosting> resolution_;
    std::shared_ptr<ChromeStrategyRegistry> chrome_;
    std::shared_ptr<ExpansionStrategyRegistry> expansion_;
    std::shared_ptr<CommandRegistryHost> commands_;
    std::shared_ptr<InputBindingUnionRegistry> bindings_;
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings_;
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings_;
    // Holds a `ServiceTable` when the object comes from `forTesting`; the public constructor takes
    // any implementation of the interface.
    std::shared_ptr<HostServiceResolving> services_;
    std::shared_ptr<DeclaredSettingsPaneRegistry> settingsPanes_;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds_;
};

} // namespace vorlane
