// Stepping through a group's windows: the window after (or before) the active one, wrapping
// around. The cycle action of clicks and scrolls and the keymap's window steps use it.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Sources/Windows/WindowInfo.h"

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

// The windows of the active window's user group: the first group (in store order) holding a
// member of the active window's application gathers the applications of all its members, and
// the open windows of those applications are listed by their identity text. Empty when the
// active identity names no application or no group holds it.
std::vector<ItemIdentity> userGroupWindows(const std::optional<ItemIdentity>& active,
                                           const std::vector<UserGroupRecord>& groups,
                                           const std::vector<WindowInfo>& windows);

// The open windows of the active window's own application, by their identity text: the group
// the bar shows an application's windows in when no user group holds it. Empty when the active
// identity names no application.
std::vector<ItemIdentity> applicationWindows(const std::optional<ItemIdentity>& active,
                                             const std::vector<WindowInfo>& windows);

} // namespace vorlane::GroupClickCycle
