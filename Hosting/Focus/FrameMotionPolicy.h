// How each item's view gets from its old frame to its new one in a layout pass: it glides
// (move), jumps (snap) or fades in (appear). A pure function over frames keyed by identity, used
// by the bar's render pass and by the motion of group members.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"

#include <string_view>
#include <unordered_map>
#include <variant>

namespace vorlane {

namespace FrameMotionPolicy {

// The smallest distance, along x or along y, over which a dropped item glides from where it was
// released.
inline constexpr double settleGlideMinimumTravel = 2.0;

// The planted fault of a drop: the dropped item fades in at its slot instead of gliding there
// from where it was let go.
inline constexpr std::string_view droppedItemAppearsFault = "dropped-item-appears";

class Motion {
public:
    struct Move {
        platform::Rect from;
        bool operator==(const Move&) const = default;
    };
    struct Snap {
        bool operator==(const Snap&) const = default;
    };
    struct Appear {
        bool operator==(const Appear&) const = default;
    };
    using Case = std::variant<Move, Snap, Appear>;

    static Motion move(platform::Rect from) { return Motion(Move{from}); }
    static Motion snap() { return Motion(Snap{}); }
    static Motion appear() { return Motion(Appear{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const Motion&) const = default;

private:
    explicit Motion(Case value) : case_(value) {}

    Case case_;
};

using Frames = std::unordered_map<ItemIdentity, platform::Rect>;

// One motion per target identity. The first layout (no previous frames) snaps everything. A
// dropped item glides from its release frame when its origin lies 2 points or more away on either
// axis, else snaps; an item that was there glides from its previous frame when that differs in
// any way (but snaps while others are frozen for a drop); a new item appears. Reduced motion
// snaps everything.
using Decisions = std::unordered_map<ItemIdentity, Motion>;
Decisions decisions(const Frames& previous, const Frames& target, const Frames& dropOrigins,
                    bool freezeOthers, bool reduceMotion);
// The same decisions written into `into`, which ends up holding the targets' identities alone:
// the entries of identities it already holds are reused, so a pass over the same items allocates
// nothing.
void decideInto(const Frames& previous, const Frames& target, const Frames& dropOrigins,
                bool freezeOthers, bool reduceMotion, Decisions& into);

} // namespace FrameMotionPolicy

} // namespace vorlane
