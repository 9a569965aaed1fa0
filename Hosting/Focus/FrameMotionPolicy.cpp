// The motion of each item in a layout pass.
#include "Hosting/Focus/FrameMotionPolicy.h"

#include "Platform/Faults/PlantedFault.h"

#include <cmath>
#include <unordered_map>

namespace vorlane::FrameMotionPolicy {

namespace {

// The planted fault of the freeze for a drop: others freeze with no drop origin at all, so a plain
// reorder snaps where it should glide.
constexpr std::string_view freezesWithoutOriginsFault = "frame-motion-freezes-without-origins";

Motion decision(const Frames& previous, const ItemIdentity& identity, const platform::Rect& frame,
                const Frames& dropOrigins, bool freezeOthers, bool reduceMotion) {
    if (previous.empty() || reduceMotion) {
        return Motion::snap();
    }
    if (const auto dropped = dropOrigins.find(identity); dropped != dropOrigins.end()) {
        // Only the origins count: a size change alone does not glide.
        const platform::Point from = dropped->second.origin;
        const bool far = std::abs(from.x - frame.origin.x) >= settleGlideMinimumTravel ||
                         std::abs(from.y - frame.origin.y) >= settleGlideMinimumTravel;
        if (far && platform::plantedFault(droppedItemAppearsFault)) {
            return Motion::appear();
        }
        return far ? Motion::move(dropped->second) : Motion::snap();
    }
    if (const auto was = previous.find(identity); was != previous.end()) {
        const bool frozen = freezeOthers && (!dropOrigins.empty() ||
                                             platform::plantedFault(freezesWithoutOriginsFault));
        return frozen || was->second == frame ? Motion::snap() : Motion::move(was->second);
    }
    return Motion::appear();
}

} // namespace

Decisions decisions(const Frames& previous, const Frames& target, const Frames& dropOrigins,
                    bool freezeOthers, bool reduceMotion) {
    Decisions motions;
    decideInto(previous, target, dropOrigins, freezeOthers, reduceMotion, motions);
    return motions;
}

void decideInto(const Frames& previous, const Frames& target, const Frames& dropOrigins,
                bool freezeOthers, bool reduceMotion, Decisions& into) {
    into.reserve(target.size());
    for (const auto& [identity, frame] : target) {
        const Motion motion =
            decision(previous, identity, frame, dropOrigins, freezeOthers, reduceMotion);
        if (const auto held = into.find(identity); held != into.end()) {
            held->second = motion;
        } else {
            into.emplace(identity, motion);
        }
    }
    // Every target is held now: more entries than targets are identities gone since.
    if (into.size() != target.size()) {
        std::erase_if(into, [&target](const auto& entry) { return !target.contains(entry.first); });
    }
}

} // namespace vorlane::FrameMotionPolicy
