// Runs the extensions' decorations over one item's look: each decoration whose filter matches
// the item rewrites the attributes in turn, in list order; and gathers the traits the matching
// decorations add to the item.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/ItemLook.h"

#include <memory>
#include <vector>

namespace vorlane {

class DecorationApplication final {
public:
    DecorationApplication() = delete;

    // Each decoration in the order given whose filter (read afresh on every call) matches the
    // facts gets the attributes as the matching decorations before it left them; one that does
    // not match is not asked. With none matching the result equals `attributes`. Main thread
    // (asserted on entry and again for each decoration consulted).
    static RenderAttributes apply(const RenderAttributes& attributes, const ItemFacts& facts,
                                  const std::vector<std::shared_ptr<ItemDecoration>>& decorations);

    // The same for a whole look: an icon becomes composed (the neutral attributes with its image
    // and its title as caption, decorated) whether or not any decoration matches; composed
    // attributes and a live view's fallback are decorated, the live view keeping its factory
    // key; a box comes back unchanged, since decorations never see a box tree.
    static RenderSpec apply(const RenderSpec& look, const ItemFacts& facts,
                            const std::vector<std::shared_ptr<ItemDecoration>>& decorations);

    // The union of the traits that the matching decorations give for the facts; a decoration
    // that does not match is not asked. Every filter sees the caller's facts, never traits
    // injected within the same call. Main thread (asserted as for apply).
    static TextSet injectedTraits(const ItemFacts& facts,
                                  const std::vector<std::shared_ptr<ItemDecoration>>& decorations);
};

} // namespace vorlane
