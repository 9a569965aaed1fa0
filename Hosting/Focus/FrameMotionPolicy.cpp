// The motion of each item in a layout pass.
#include "Hosting/Focus/FrameMotionPolicy.h"

#include "Platform/Faults/PlantedFault.h"

#include <cmath>

namespace vorlane::FrameMotionPolicy {

namespace {

// The planted fault of the freeze for a drop: others freeze with no drop origin at all, so a plain
// reorder snaps where it should glide.
constexpr std::string_view freezesWithoutOriginsFault = "frame-motion-freezes-without-origins";

} // namespace

std::unordered_map<ItemIdentity, Motion> decisions(const Frames& previous, const Frames& target,
                                                   const Frames& dropOrigins, bool freezeOthers,
                                                   bool reduceMotion) {
    std::unordered_map<ItemIdentity, Motion> motions;
    motions.reserve(target.size());
    for (const auto& [identity, frame] : target) {
        if (previous.empty() || reduceMotion) {
            motions.emplace(identity, Motion::snap());
            continue;
        }
        if (const auto dropped = dropOrigins.find(identity); dropped != dropOrigins.end()) {
            // Only the origins count: a size change alone does not glide.
            const platform::Point from = dropped->second.origin;
            const bool far = std::abs(from.x - frame.origin.x) >= settleGlideMinimumTravel ||
                             std::abs(from.y - frame.origin.y) >= settleGlideMinimumTravel;
            if (far && platform::plantedFault(droppedItemAppearsFault)) {
                motions.emplace(identity, Motion::appear());
                continue;
            }
            motions.emplace(identity, far ? Motion::move(dropped->second) : Motion::snap());
            continue;
        }
        if (const auto was = previous.find(identity); was != previous.end()) {
            const bool frozen =
                freezeOthers &&
                (!dropOrigins.empty() || platform::plantedFault(freezesWithoutOriginsFault));
            motions.emplace(identity, frozen || was->second == frame ? Motion::snap()
                                                                     : Motion::move(was->second));
            continue;
        }
        motions.emplace(identity, Motion::appear());
    }
    return motions;
}

} // namespace vorlane::FrameMotionPolicy
