// What an extension is handed when it activates: every registry it may contribute to, the host
// services by key, and the contributions to other sources' items.
#pragma once

#include "Engine/Commands/CommandRegistry.h"
#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/SettingsPaneRegistrar.h"
#include "Engine/Contributions/BarSurfaceBindingRegistry.h"
#include "Engine/Contributions/ExpansionRegistry.h"
#include "Engine/Contributions/GestureBindingRegistry.h"
#include "Engine/Contributions/InputBindingRegistry.h"
#include "Engine/Contributions/ViewFactoryRegistry.h"
#include "Engine/Extensions/Contribution.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/HostServiceRegistry.h"
#include "Engine/Resolution/LayoutRegistry.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Each registry accessor answers the same object on every call. Every
// registration returns a token that withdraws exactly that registration; registrations may throw
// ExtensionError, which the extension may catch.
class ExtensionContext {
public:
    virtual ~ExtensionContext();

    virtual std::shared_ptr<SourceRegistration> sources() = 0;
    virtual std::shared_ptr<LayoutRegistry> layout() = 0;
    virtual std::shared_ptr<CommandRegistry> commands() = 0;
    virtual std::shared_ptr<ViewFactoryRegistry> viewFactories() = 0;
    virtual std::shared_ptr<HostServiceRegistry> hostServices() = 0;
    virtual std::shared_ptr<ExpansionRegistry> expansion() = 0;
    virtual std::shared_ptr<ChromeRegistry> chrome() = 0;
    virtual std::shared_ptr<SettingsPaneRegistrar> settingsPane() = 0;
    virtual std::shared_ptr<InputBindingRegistry> inputBindings() = 0;
    virtual std::shared_ptr<GestureBindingRegistry> gestureBindings() = 0;
    virtual std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings() = 0;

    // The service published under the key, or null. Any extension may look up any key; a
    // service that hands each extension its own proxy answers that proxy instead of itself.
    // Take it as an interface with hostServiceAs<T>.
    virtual std::shared_ptr<HostService> service(const std::string& key) = 0;
    // An item decoration, an item-menu contribution or a badge kind.
    virtual std::shared_ptr<platform::Disposable> contribute(const Contribution& contribution) = 0;
    // Asks the resolution host to apply one of the extension's decorations again.
    virtual void invalidateDecoration(const std::string& decorationID) = 0;
};

} // namespace vorlane
