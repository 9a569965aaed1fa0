// The lines of the settle trace, which tell pass by pass which item views were hidden, shown or
// moved, which release origins were waiting and which items glided; and the line a drop on the bar
// writes with its answer. Built here as text; written only while settle tracing is on.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane::SettleTrace {

// "(x,y)" of the frame's origin, each rounded to a whole number; "none" without a frame.
std::string point(const std::optional<platform::Rect>& frame);

// One item view as the visibility trace reads it.
struct ShownView {
    ItemIdentity identity;
    bool hidden = false;
    platform::Rect frame;
};

// What the visibility trace last saw of one item view.
struct Visibility {
    bool hidden = false;
    platform::Rect frame;
    bool operator==(const Visibility&) const = default;
};

// The change lines between the states last traced and the views now, in view order, and the new
// states (the later of two views with one identity wins; identities without a view go).
struct VisibilityChanges {
    std::vector<std::string> lines;
    std::unordered_map<ItemIdentity, Visibility> states;
};
VisibilityChanges visibilityChanges(const std::vector<ShownView>& views,
                                    const std::unordered_map<ItemIdentity, Visibility>& last);

// What every line of a pass says about the drag.
struct DragFacts {
    std::int64_t ticket = 0;
    bool live = false;
};

// "t=… <phase> pass=… ticket=… dragLive=… settling=[…] [change | change]".
std::string visibilityLine(std::int64_t millisecondsSince1970, const std::string& phase,
                           std::int64_t pass, const DragFacts& drag,
                           const std::vector<ItemIdentity>& settling,
                           const std::vector<std::string>& changes);

// "pass=… ticket=… dragLive=… pending=[…] glidedWithoutOrigin=[…]"; none when there are no drop
// origins and nothing moved. Entries are listed in identity order.
std::optional<std::string>
settleLine(std::int64_t pass, const DragFacts& drag, const FrameMotionPolicy::Frames& dropOrigins,
           const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions,
           const FrameMotionPolicy::Frames& targets, const std::unordered_set<ItemIdentity>& moved);

// "t=… performDragOperation returned true|false".
std::string dropLine(std::int64_t millisecondsSince1970, bool returned);

} // namespace vorlane::SettleTrace
