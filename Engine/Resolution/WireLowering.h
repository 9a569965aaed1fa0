// Lowering an item to the form in which it crosses the runner link, and raising a wire look back
// to a RenderSpec on the host. A live view cannot cross: it is drawn by a view
// factory of the process that draws the bar.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/WireItemLook.h"
#include "Engine/Resolution/WireSourceItem.h"

#include <cstddef>
#include <exception>
#include <functional>

namespace vorlane {

// Carries no text of its own; what() names the case, for logs only.
struct WireLoweringError : std::exception {
    enum class Case { liveViewCannotCross };

    Case value = Case::liveViewCannotCross;

    static WireLoweringError liveViewCannotCross() { return WireLoweringError{}; }

    bool operator==(const WireLoweringError& other) const { return value == other.value; }
    const char* what() const noexcept override;
};

// Whether a live-view leaf lies anywhere in the tree: children in order, nested boxes depth
// first, stopping at the first found. Nesting depth is unlimited (no recursion).
bool holdsLiveView(const FlexBox& box);

// The look as it crosses: icon, composed and box unchanged. Throws
// WireLoweringError::liveViewCannotCross for a live view (its fallback is not sent instead) and
// for a box holding one at any depth. Pure; any thread.
WireRenderSpec loweredToWire(const RenderSpec& look);

// The item as it crosses: its look lowered as above (a refusal is the item's refusal), its
// capability keys without their handlers, every other field unchanged. Pure; any thread.
WireSourceItem loweredToWire(const SourceItem& item);

// The RenderSpec case of the same name with the same payload.
RenderSpec toRenderSpec(const WireRenderSpec& look);

} // namespace vorlane

template <> struct std::hash<vorlane::WireLoweringError> {
    std::size_t operator()(const vorlane::WireLoweringError& value) const {
        return std::hash<int>{}(static_cast<int>(value.value));
    }
};
