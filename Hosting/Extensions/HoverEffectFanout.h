// Which items take the hover effect when several lie under the pointer at once.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct HoverEffectFanout final {
    HoverEffectFanout() = delete;

    // Every member under the pointer, mapped to whether it shows the hover effect: only the
    // topmost does, and none when the topmost is absent or not among the members. An empty list
    // gives an empty map.
    static std::unordered_map<ItemIdentity, bool>
    hovered(const std::vector<ItemIdentity>& members, const std::optional<ItemIdentity>& topmost);
};

} // namespace vorlane
