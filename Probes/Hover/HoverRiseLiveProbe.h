// The hover rise on a fixture bar of six windows: with the rise on, pointing at an item lifts its
// content while its frame stays put, a hit test at its centre still finds it, it stands topmost
// and is marked hovered; moving on lifts the next and lets the first fall back; leaving restores
// the rest exactly; and with the rise switched off a hover lifts nothing.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view hoverRiseLiveVariable = "VORLANE_PROBE_HOVER_RISE_LIVE";
inline constexpr std::string_view hoverRiseLiveTag = "HOVER-RISE-LIVE-1";

namespace HoverRiseLiveProbe {

// What the run read, in the order the verdict line prints it.
struct Reading {
    double restLift = 0;
    double risenLift = 0;
    bool heldItsFrame = false;
    bool hitTestResolves = false;
    bool isTopmostSubview = false;
    bool hovered = false;
    double fallBackLift = 0;
    double neighborRestLift = 0;
    double neighborRisenLift = 0;
    bool revertedExactly = false;
    double sweepSeconds = 0;
    bool clickStillResolves = false;
    bool offDrawsNoRise = false;
    bool displayAsleep = false;
};

// A lift counts as risen only when it clears the rest by more than half a point.
bool rose(const Reading& reading);
bool peakFellBack(const Reading& reading);
bool neighborRose(const Reading& reading);
// Every criterion holds; whether the displays sleep never counts.
bool passes(const Reading& reading);
// "rose=<b> restLift=<%.2f> risenLift=<%.2f> heldItsFrame=<b> ... displayAsleep=<b>".
std::string detail(const Reading& reading);

} // namespace HoverRiseLiveProbe

void runHoverRiseLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
