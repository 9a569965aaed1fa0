// The video the bar media probes show: a small looping WebM of our own, carried inside the
// program (Fixtures/probe-video.webm, embedded at build time), so every machine has the same one.
//
// What its pictures hold, and what the probes rely on: a 48 x 80 picture (an upright shape, far
// from the bar's wide strip, so the fill modes crop, fit, stretch and tile it differently) cut
// into four flat regions at 35 % of the width and 40 % of the height; every region shows a bright
// colour from its first frame on (never black) and turns through the hues, a full turn every
// five seconds, so any point of the picture changes colour from one tenth of a second to the
// next. It runs just under thirty seconds before it starts over, so a reading window of the
// probes never spans the start over, even after twenty seconds of waiting for the screen.
// It was recorded once by the web engine's own media recorder from a canvas drawn on a timer
// (VP8 at ten frames a second), as tests/PlatformWeb/Support/WebMClip records its clips.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorlane::probes {

inline constexpr int probeVideoFixtureWidth = 48;
inline constexpr int probeVideoFixtureHeight = 80;
// The name the fixture is checked in under, as the legs name it when it is missing.
inline constexpr std::string_view probeVideoFixtureName = "probe-video.webm";

// The fixture's bytes, as checked in.
std::span<const std::uint8_t> probeVideoFixtureBytes();

} // namespace vorlane::probes
