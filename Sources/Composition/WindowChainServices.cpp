// Looking up the services of a window chain.
#include "Sources/Composition/WindowChainServices.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Sources/Common/MissingServiceError.h"
#include "Sources/Windows/WindowSourceActivationError.h"

#include <utility>

namespace vorlane {

WindowChainServices WindowChainServices::require(ExtensionContext& context) {
    // Named steps, so the lookups happen in the stated order.
    auto windows = requireHostService<WindowService, WindowSourceActivationError>(
        context, HostServiceKeys::windows);
    auto spaces = requireHostService<SpaceService, WindowSourceActivationError>(
        context, HostServiceKeys::spaces);
    auto apps =
        requireHostService<AppService, WindowSourceActivationError>(context, HostServiceKeys::apps);
    auto oracle = requireHostService<ExistenceOracle, WindowSourceActivationError>(
        context, HostServiceKeys::existenceOracle);
    auto store = requireHostService<UserGroupStore, WindowSourceActivationError>(
        context, HostServiceKeys::userGroupStore);
    return WindowChainServices{std::move(windows), std::move(spaces), std::move(apps),
                               std::move(oracle), std::move(store)};
}

} // namespace vorlane
