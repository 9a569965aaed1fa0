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
#include "Engine/Model/TextSet.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/SourceItem.h"
#include "Vorlane/Render/ItemViewBuilder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class RenderCoordinator;

class LoweredItemCache final {
public:
    // Starts a pass: every kept box is forgotten when what all items are lowered under changed.
    void beginPass(const RenderCoordinator& coordinator);
    using Box = std::shared_ptr<const ResolvedBox>;
    // The item at `index` of the pass lowered as ItemViewBuilder::lowerItem lowers it with
    // labels, every badge corner and no icon side; none when it draws nothing. The same box as
    // last pass while the item's inputs hold. The item that stood at the same index last pass is
    // compared first, so an unchanged item at an unchanged place is found without a lookup.
    Box lower(RenderCoordinator& coordinator, const SourceItem& item, std::size_t index);
    // Ends a pass over `count` items: the boxes of items it did not lower are forgotten.
    void endPass(std::size_t count);
    void clear();

    // The boxes of the last pass, index for index (none for an item that draws nothing).
    const std::vector<Box>& boxes() const { return boxes_; }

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
        // The item's id, the key it is kept under.
        const std::string* id = nullptr;
        RenderSpec render;
        std::string identity;
        // The traits tell whether the item is laid out with its members; an item that is is
        // never kept, so equal traits answer that it is not.
        TextSet traits;
        std::optional<RenderAttributes> decorated;
        std::optional<std::string> source;
        // The resolution's source generation the source was read under: while it holds, the
        // identity has the source it had.
        std::uint64_t sourceGeneration = 0;
        Box box;
        ItemViewBuilder::DrawnLeaves leaves;
        std::uint64_t pass = 0;
    };
    // Whether the kept entry holds for the item: the cheap fields first.
    // A source read again under a newer generation and found the same is noted as read then.
    static bool holds(const RenderCoordinator& coordinator, Kept& kept, const SourceItem& item,
                      const RenderAttributes* decorated);
    Box fresh(RenderCoordinator& coordinator, const SourceItem& item, std::size_t index);
    void place(std::size_t index, Box box, Kept* kept);

    std::optional<PassInputs> inputs_;
    std::unordered_map<std::string, Kept> kept_;
    // The entries the last pass lowered its items to, index for index (null for an item that
    // was not kept), and the boxes it gave: an unchanged item at an unchanged place is told by
    // its entry without a lookup, and its box is left where it lies.
    std::vector<Kept*> byIndex_;
    std::vector<Box> boxes_;
    std::uint64_t pass_ = 0;
    std::size_t keptThisPass_ = 0;
    std::size_t loweredAfresh_ = 0;
};

} // namespace vorlane
