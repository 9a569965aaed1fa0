// How member views move after a release: the release frames, given in the bar's coordinates, are
// moved into the container's own and the frame motion policy decides, without freezing others.
#pragma once

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"

#include <unordered_map>

namespace vorlane {

namespace MemberMotionResolution {

std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>
decisions(const FrameMotionPolicy::Frames& previous, const FrameMotionPolicy::Frames& target,
          const FrameMotionPolicy::Frames& releaseOrigins, platform::Point containerOrigin,
          bool reduceMotion);

} // namespace MemberMotionResolution

} // namespace vorlane
