// The hover tower's expansion of an item into its children.
#include "Strategies/Towers/HoverTowerStrategy.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/SourceItemList.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<ChildPlacement>> expandChildren(SourceItem parent) {
    platform::assertMainThread("HoverTowerStrategy.expand");
    std::optional<std::vector<SourceItem>> children =
        co_await parent.capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
    std::vector<ChildPlacement> placements;
    if (!children) {
        co_return placements;
    }
    placements.reserve(children->size());
    std::int64_t position = 0;
    for (auto& child : *children) {
        placements.push_back(ChildPlacement{std::move(child), ItemPlacement::index(position++)});
    }
    co_return placements;
}

} // namespace

platform::Task<std::vector<ChildPlacement>> HoverTowerStrategy::expand(SourceItem parent,
                                                                       SubSurfaceHandle handle) {
    (void)handle;
    return expandChildren(std::move(parent));
}

} // namespace vorlane
