// The off-desktop capture probe: a report of whether a window on another desktop (not the one
// shown) can still be captured, and by which of our two capture paths: the window still of
// `WindowCapture` and the window streams of `ScreenCapture` (their listing of the windows they
// can take, a single frame and the first frame of a running stream). It picks one ordinary window
// on another desktop and, as a control, one on the current desktop, and judges every picture REAL
// or BLANK from a 64 x 64 grid of samples. The control shows that capturing and judging work at
// all; the other window shows what the desktop hands out for a window that is not shown. It only
// reads: it builds no bar, moves no window and prints no criterion lines, only its report, ended
// by "=== PROBE DONE ===".
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/CaptureProbeKit.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view offSpaceCaptureVariable = "VORLANE_PROBE_OFFSPACE_CAPTURE";

struct OffSpaceCaptureLimits {
    static constexpr double smallestSide = 200.0;
    static constexpr int gridSide = 64;
    static constexpr platform::Duration streamFrameDeadline = std::chrono::seconds(2);
    static constexpr platform::Duration streamFramePoll = std::chrono::milliseconds(50);
    // The single frame is the first of a stream asking one frame a second; the stream path's
    // own frame comes from one asking for many.
    static constexpr int screenshotFramesPerSecond = 1;
    static constexpr int streamFramesPerSecond = 30;
};

// One window that may be captured.
struct OffSpaceCandidate {
    std::uint32_t windowID = 0;
    std::string ownerName;
    std::int32_t ownerPID = 0;
    platform::Rect bounds;
    // The desktops holding the window, each a decimal number as text.
    std::vector<std::string> spaceIDs;

    bool operator==(const OffSpaceCandidate&) const = default;
};

// The window list by window number, a later entry of the same number replacing an earlier one;
// entries without a number in 0 to 4294967295 are left out. Empty for an unreadable list.
using WindowInfoTable = std::map<std::uint32_t, platform::WindowListEntry>;
WindowInfoTable
windowInfoByNumber(const std::optional<std::vector<platform::WindowListEntry>>& list);

// What the candidate test reads beyond the window list.
struct CandidateReadings {
    // The owning application's name; none for a process the desktop names no application for.
    std::function<std::optional<std::string>(std::int32_t pid)> ownerName;
    std::function<std::vector<std::string>(std::uint32_t windowID)> windowSpaces;
    // The program's own process, whose windows are never taken.
    std::int32_t ownPID = 0;
};

// The window as a candidate: listed, on the layer of ordinary windows, owned by a named
// application that is neither the program nor one of the desktop's own (systemWindowOwners), with
// bounds at least 200 x 200 points. None otherwise.
std::optional<OffSpaceCandidate> offSpaceCandidate(std::uint32_t windowID,
                                                   const WindowInfoTable& table,
                                                   const CandidateReadings& readings);

using CandidateTest = std::function<std::optional<OffSpaceCandidate>(std::uint32_t windowID)>;
using SpaceWindows = std::function<std::vector<std::uint32_t>(const std::string& spaceID)>;

struct OffSpaceFinding {
    OffSpaceCandidate candidate;
    // The Space entry it was found in.
    std::string entryID;

    bool operator==(const OffSpaceFinding&) const = default;
};

// The first candidate, through the desktops in order (the current one and full-screen Spaces
// passed over) and each desktop's windows in order, that does not belong to the current desktop.
std::optional<OffSpaceFinding> findOffSpaceWindow(const std::vector<ProbeSpaceEntry>& entries,
                                                  const std::string& currentSpaceID,
                                                  const SpaceWindows& windowsOn,
                                                  const CandidateTest& candidate);

struct ControlFinding {
    OffSpaceCandidate candidate;
    // Found among the bar's windows of the current desktop, not the desktop's own list.
    bool throughCurrentSpaceWindows = false;

    bool operator==(const ControlFinding&) const = default;
};

// The first candidate among the current desktop's windows, else among `currentSpaceWindows`.
std::optional<ControlFinding>
findControlWindow(const std::vector<std::uint32_t>& currentSpaceIDs,
                  const std::vector<std::uint32_t>& currentSpaceWindows,
                  const CandidateTest& candidate);

// The statistics of a 64 x 64 grid of samples spanning the picture edge to edge: the share of
// samples not fully transparent, the population variance of their luminance (0 to 255, from the
// premultiplied bytes) and the number of their distinct RGBA values. None under 2 pixels a side or
// when the bytes do not match the size.
std::optional<CaptureMeasure> offSpaceImageStats(const platform::CapturedImage& image);
// "REAL" for at least 5 % of the samples shown and a variance over 1.0 or more than 8 colours,
// "BLANK" otherwise, "NIL" without statistics.
std::string_view captureVerdict(const std::optional<CaptureMeasure>& stats);

// ["a", "b"]: each identifier in double quotes, ", " between.
std::string spaceListText(const std::vector<std::string>& ids);
// "all Spaces: 1, 2, 3(fs)".
std::string allSpacesLine(const std::vector<ProbeSpaceEntry>& entries);
std::string offSpaceWindowLine(const OffSpaceFinding& finding);
std::string controlWindowLine(const ControlFinding& finding);

// A window the stream path can take, as its listing gives it.
struct ShareableWindow {
    std::uint32_t windowID = 0;
    std::optional<std::string> title;
    std::optional<std::string> applicationName;
    bool onScreen = false;
    platform::Rect frame;

    bool operator==(const ShareableWindow&) const = default;
};

// The stream path's listing, or why it could not be had.
struct ShareableListing {
    std::vector<ShareableWindow> windows;
    std::optional<std::string> error;
};

// What the report reads and captures through. Every member is set.
struct OffSpaceCaptureServices {
    std::function<std::optional<std::string>()> currentSpaceID;
    std::function<std::vector<ProbeSpaceEntry>()> orderedSpaceEntries;
    std::function<std::optional<std::vector<platform::WindowListEntry>>()> windowList;
    SpaceWindows windowsOn;
    std::function<std::vector<std::uint32_t>()> currentSpaceWindows;
    CandidateReadings readings;
    std::function<ShareableListing()> shareableWindows;
    // The window still: the window alone (its framing left out) at one pixel per point.
    std::function<platform::Task<std::optional<platform::CapturedImage>>(std::uint32_t windowID)>
        still;
    // The first frame of a stream of the window at that size and rate, within 2 s of its start;
    // none when it could not start (a line saying why is printed) or gave no frame in time.
    std::function<platform::Task<std::optional<platform::CapturedImage>>(
        std::uint32_t windowID, platform::WindowStreamSettings settings)>
        firstStreamFrame;
    ProbeOutput output;
};

// The run: status 1 with its FAIL line when the current desktop cannot be read; otherwise the
// report ends "=== PROBE DONE ===", with status 1 when the control was not REAL on every path,
// else 2 without a control or without a window on another desktop, else 0.
platform::Task<void> offSpaceCapture(OffSpaceCaptureServices services);

// The program's services over the chosen desktop: its window and Space lists, its window still
// and its window streams (the streams' first frames polled every 50 ms on `executor`).
OffSpaceCaptureServices liveOffSpaceCaptureServices(const ProbeRun& run);

// The probe's entry: starts the run on the main executor; the run ends the process.
void runOffSpaceCaptureProbe(const ProbeRun& run);

} // namespace vorlane::probes
