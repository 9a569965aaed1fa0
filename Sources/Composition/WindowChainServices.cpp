// Looking up the services of a window chain.
#include "Sources/Composition/WindowChainServices.h"

#include "Sources/Common/MissingServiceError.h"
#include "Sources/Common/SourceServiceKeys.h"
#include "Sources/Windows/WindowSourceActivationError.h"

#include <utility>

namespace vorlane {

WindowChainServices WindowChainServices::require(ExtensionContext& context) {
    // Named steps, so the lookups happen in the stated order.
    auto windows = requireHostService<WindowService, WindowSourceActivationError>(
        context, SourceServiceKeys::windows);
    auto spaces = requireHostService<SpaceService, WindowSourceActivationError>(
        context, SourceServiceKeys::spaces);
    auto apps = requireHostService<AppService, WindowSourceActivationError>(
        context, SourceServiceKeys::apps);
    auto oracle = requireHostService<ExistenceOracle, WindowSourceActivationError>(
        context, SourceServiceKeys::existenceOracle);
    auto store = requireHostService<UserGroupStore, WindowSourceActivationError>(
        context, SourceServiceKeys::userGroupStore);
    return WindowChainServices{std::move(windows), std::move(spaces), std::move(apps),
                               std::move(oracle), std::move(store)};
}

} // namespace vorlane
