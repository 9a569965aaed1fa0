// What a render coordinator's motion step tells whoever watches it: the duration of each step,
// what it decided for each view and for each member of a group, where each glide was seen to
// start and each evaluated release of the panel's growth reserve. The self-checks watch their
// fixture bars this way to verify glides, settle origins, motion durations and reserve releases
// without looking at the screen; the bar the person uses has no watcher, and its motion step then
// gathers none of this. Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <unordered_map>

namespace vorlane {

class MotionObserver {
public:
    virtual ~MotionObserver() = default;

    // A motion step of `seconds` began; the panel has grown for it.
    virtual void noteDuration(double seconds) = 0;
    // What the step decided for each view it moves, snaps or fades in.
    virtual void
    noteDecisions(const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) = 0;
    // The frame a glided view was seen at right after its glide began; none when the view has no
    // layer to show it.
    virtual void noteGlideStart(const ItemIdentity& identity,
                                std::optional<platform::Rect> presented) = 0;
    // A release of the growth reserve was evaluated (at once, or once the step's glides ended).
    virtual void noteReserveRelease() = 0;
    // What a member pass decided for each member of one shown container (a glide from where it
    // was shown or from a release origin, a snap, or a fade in).
    virtual void noteMemberDecisions(
        const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) = 0;
};

} // namespace vorlane
