// The boxes the last render pass lowered its items to, kept for the next pass. An item whose own
// look, identity, decorated look and source read as they did, lowered under the same chrome,
// axis, look overrides and badge choices, lowers to the same box: only the items that changed
// are lowered again, so a pass where one item changed lowers one item. Whether a kept box draws
// is asked again on every pass, since a host image may arrive while nothing else changes.
// A kept box is shared and never changed: an item lowered again gets a new one, so a holder of
// the last pass's boxes tells an unchanged item by the box it holds, without comparing looks.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/SourceItem.h"
#include "Vorlane/Render/ItemViewBuilder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace vorlane {

class RenderCoordinator;

class LoweredItemCache final {
public:
    // Starts a pass: every kept box is forgotten when what all items are lowered under changed.
    void beginPass(const RenderCoordinator& coordinator);
    using Box = std::shared_ptr<const ResolvedBox>;
    // The item lowered as ItemViewBuilder::lowerItem lowers it with labels, every badge corner
    // and no icon side; none when it draws nothing. The same box as last pass while the item's
    // inputs hold.
    Box lower(RenderCoordinator& coordinator, const SourceItem& item);
    // Ends the pass: the boxes of items it did not lower are forgotten.
    void endPass();
    void clear();

    // How many items the last pass lowered afresh.
    std::size_t loweredAfresh() const { return loweredAfresh_; }

private:
    // What every item is lowered under.
    struct PassInputs {
        ChromeConfig chrome;
        Axis axis = Axis::row;
        std::uint64_t lookOverrides = 0;
        std::optional<ItemViewBuilder::BadgeChoices> badges;
        bool operator==(const PassInputs&) const = default;
    };
    // One item's own inputs and the box they lowered to.
    struct Kept {
        RenderSpec render;
        std::string identity;
        std::optional<RenderAttributes> decorated;
        std::optional<std::string> source;
        Box box;
        ItemViewBuilder::DrawnLeaves leaves;
        std::uint64_t pass = 0;
    };

    std::optional<PassInputs> inputs_;
    std::unordered_map<std::string, Kept> kept_;
    std::uint64_t pass_ = 0;
    std::size_t keptThisPass_ = 0;
    std::size_t loweredAfresh_ = 0;
};

} // namespace vorlane
