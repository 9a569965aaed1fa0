// Member motion after a release.
#include "Hosting/Interaction/MemberMotionResolution.h"

namespace vorlane::MemberMotionResolution {

// Subtracts the container's origin from every release frame, so a frame at x 130 in a container at
// x 100 becomes x 30. Only then can FrameMotionPolicy weigh the release positions against the
// previous and target frames.
std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>
decisions(const FrameMotionPolicy::Frames& previous, const FrameMotionPolicy::Frames& target,
          const FrameMotionPolicy::Frames& releaseOrigins, platform::Point containerOrigin,
          bool reduceMotion) {
    FrameMotionPolicy::Frames local;
    local.reserve(releaseOrigins.size());
    for (const auto& [identity, frame] : releaseOrigins) {
        local.emplace(identity, frame.offsetBy(-containerOrigin.x, -containerOrigin.y));
    }
    return FrameMotionPolicy::decisions(previous, target, local, false, reduceMotion);
}

} // namespace vorlane::MemberMotionResolution
