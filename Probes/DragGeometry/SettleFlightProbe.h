// The flight of a released item to its place, carried by the render coordinator's settle
// courier. FLIGHT-DRAW-1: at the end of a drag the item is drawn exactly at the rect the drag
// session released it at, for a drop inside the bar and for a drag let go far outside it.
// FLIGHT-PATH-1: one flight from a release outside the bar window starts outside it, moves,
// lands, and leaves the item drawn in the bar with the flight panel gone; it can write three
// pictures of the scene. Each prints one verdict line. The courier flies only over a screen, so
// a bar whose window meets none measures nothing.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view settleFlightVariable = "VORLANE_PROBE_SETTLE_FLIGHT";
inline constexpr std::string_view settleFlightPictureFolderVariable =
    "VORLANE_PROBE_SETTLE_FLIGHT_PNG_DIR";

namespace SettleFlightChecks {

inline constexpr std::string_view drawFrame = "FLIGHT-DRAW-1";
inline constexpr std::string_view pathFrame = "FLIGHT-PATH-1";
// How far the drawn origin may lie from the released one, on each axis.
inline constexpr double originTolerance = 0.5;
// The Manhattan distance from the release a flier must pass to count as moving.
inline constexpr double movedDistance = 8;
inline constexpr int sampleLimit = 300;
inline constexpr std::size_t traceLimit = 30;
inline constexpr std::string_view offscreenReason =
    "the settle courier flies only over a screen, and the bar window meets none";

struct FlightDrawRecord {
    bool drawn = false;
    std::optional<platform::Rect> recorded;
    platform::Rect drawnAt;
    bool drawnAtRelease = false;
    bool reachesOutsideWindow = false;
};

// recorded exists and drawnAt's origin lies within the tolerance of its origin on both axes.
bool drawnAtRelease(const std::optional<platform::Rect>& recorded, const platform::Rect& drawnAt);
// recorded (in the window's coordinates) exists and is not inside (0, 0, width, height).
bool reachesOutsideWindow(const std::optional<platform::Rect>& recordedInWindow,
                          platform::Size window);
// "(x,y,wxh)" with no decimals.
std::string wholeRectText(const platform::Rect& rect);
std::string drawRecordText(const FlightDrawRecord& record);
bool drawPassed(const FlightDrawRecord& inside, const FlightDrawRecord& outside);
std::string drawDetail(const FlightDrawRecord& inside, const FlightDrawRecord& outside);

// What one flight showed.
struct FlightPathReading {
    // Whether a flight was up at the release, and its flier's rect then.
    bool flyingAtRelease = false;
    platform::Rect release;
    bool releaseOutsideBarWindow = false;
    std::optional<platform::Rect> midFlight;
    std::vector<platform::Rect> samples;
    std::vector<std::string> trace;
    bool settledDrawn = false;
    platform::Rect settledFrame;
    bool flightStillUp = false;
    platform::Rect barWindow;
    bool displayAsleep = false;
    std::optional<std::string> pictureFolder;
};

// The origin's x and y, each truncated to a whole number, joined by a comma.
std::string positionText(const platform::Rect& rect);
int distinctPositions(const std::vector<platform::Rect>& samples);
// |dx| + |dy| between the origins passes the moving distance.
bool movedFromRelease(const platform::Rect& sample, const platform::Rect& release);
bool pathPassed(const FlightPathReading& reading);
std::string pathDetail(const FlightPathReading& reading);

} // namespace SettleFlightChecks

// The probe's entry for one of its frames; the run ends the process.
void runSettleFlightProbe(const ProbeRun& run);

} // namespace vorlane::probes
