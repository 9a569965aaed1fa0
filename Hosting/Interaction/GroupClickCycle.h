// Stepping through a group's windows: the window after (or before) the active one, wrapping
// around. The cycle action of clicks and scrolls and the keymap's window steps use it.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <optional>
#include <vector>

namespace vorlane::GroupClickCycle {

// None for no windows; the first window when the active one is absent or not listed; else the
// one after the first occurrence of the active one, wrapping around.
std::optional<ItemIdentity> next(const std::vector<ItemIdentity>& windows,
                                 const std::optional<ItemIdentity>& active);
// The same backward: the last window when the active one is absent or not listed.
std::optional<ItemIdentity> previous(const std::vector<ItemIdentity>& windows,
                                     const std::optional<ItemIdentity>& active);

} // namespace vorlane::GroupClickCycle
