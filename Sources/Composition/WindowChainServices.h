// The host services a window chain is built from, looked up together so that both window-chain
// extensions ask for them in one order and fail alike on the first one missing.
#pragma once

#include "Engine/Extensions/ExtensionContext.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <memory>

namespace vorlane {

struct WindowChainServices {
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<SpaceService> spaces;
    std::shared_ptr<AppService> apps;
    std::shared_ptr<ExistenceOracle> oracle;
    std::shared_ptr<UserGroupStore> store;

    // Looks up "windows", "spaces", "apps", "existence-oracle" and "user-group-store" in that
    // order; the first missing or mistyped one throws WindowSourceActivationError.
    static WindowChainServices require(ExtensionContext& context);
};

} // namespace vorlane
