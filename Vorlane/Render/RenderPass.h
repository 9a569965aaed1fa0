// One render pass: brings the item views in line with a freshly resolved item list. A signature
// of everything that decides the look tells first whether anything changed; when nothing did,
// no view is touched. Otherwise each item gets its view (reused by identity while the
// construction key holds), the views are installed, and the tail sizes, chromes, places and
// marks them.
#pragma once

#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Engine/Resolution/SourceItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class RenderCoordinator;

// The planted fault of the gate: every pass counts as dirty and measures its leaves afresh.
inline constexpr std::string_view gateAlwaysRemeasuresFault = "render-gate-always-remeasures";

class RenderPass final {
public:
    RenderPass() = delete;

    // Synchronous; never suspends. The items drawn are kept with their views.
    static void run(RenderCoordinator& coordinator, std::vector<SourceItem> items);

    // One entry per item with state traits: its id, ":" and its state keys sorted and joined
    // with ","; the list sorted.
    static std::vector<std::string> signifiedFingerprint(const std::vector<SourceItem>& items);

    // The signature of the lowered boxes and identities with the chrome, the measurer's font and
    // scale, the axis and the look settings read now.
    static ResolvedRenderSignature signature(const RenderCoordinator& coordinator,
                                             std::vector<ResolvedBox> boxes,
                                             std::vector<ItemIdentity> identities);
};

} // namespace vorlane
