// The look a kept launcher wears: its own, else the one its application's windows left for it.
#pragma once

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::KeptApplications {

// The look the user gave the item: its own, else, for a kept launcher ("bundle:" under the
// launcher source), the look its application's windows left for it under the window and grouping
// sources, so the launcher wears what was chosen on a window while the application is not running.
std::optional<RenderOverride> userLook(const RenderOverrideStore& looks, std::string_view sourceID,
                                       const ItemIdentity& identity, const ContextKey& context);

// Which of the window and grouping sources (in that order) holds a look the user chose for the
// item; none when neither does.
std::optional<std::string> windowsLookSource(const RenderOverrideStore& looks,
                                             const ItemIdentity& identity,
                                             const ContextKey& context);

// The look the user chose for an item no source lists now (a member shown inside its user group):
// the one kept under the window source or the grouping source, the first that holds one; none
// when neither does.
std::optional<RenderOverride> memberLook(const RenderOverrideStore& looks,
                                         const ItemIdentity& identity, const ContextKey& context);

// The source the look of an item no source lists now is kept under: a member shown inside its
// user group, which the grouping source lists. It keeps the look chosen while it stood on the bar
// by itself, under the window source or the grouping source; with none chosen yet, the grouping
// source, which lists the group holding it.
std::string memberLookSource(const RenderOverrideStore& looks, const ItemIdentity& identity,
                             const ContextKey& context);

} // namespace vorlane::KeptApplications
