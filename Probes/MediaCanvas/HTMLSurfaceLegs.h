// The HTML surface probe's legs that need more than a hidden canvas: two adopt a page on a real
// probe bar through its settings coordinator and judge what the background row would show (a
// real pick lands as a page; a reported draw failure and its recovery reach the row and the
// notice), and two put a canvas on a display and read it back by screen capture (the surface
// changes seconds apart; an unservable page shows its floor colour). Each leg reports its
// criteria through the run's report and leaves the process running, whatever the result.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
struct BarMediaSummary;
} // namespace vorlane

namespace vorlane::probes {

class ProbeReport;

inline constexpr std::string_view htmlSurfaceCaptureDirVariable =
    "VORLANE_PROBE_HTML_SURFACE_CAPTURE_DIR";

namespace HTMLSurfaceCriterion {
inline constexpr std::string_view legB = "leg-b-a-real-pick-lands-and-the-row-names-it-as-a-page";
inline constexpr std::string_view legK1 =
    "leg-k1-a-landed-failure-report-reads-as-unreadable-and-raises-the-notice";
inline constexpr std::string_view legK2 =
    "leg-k2-a-landed-recovery-report-clears-back-to-drawn-with-no-notice";
inline constexpr std::string_view legI = "leg-i-the-surface-itself-changes-seconds-apart";
inline constexpr std::string_view legM = "leg-m-a-page-the-bar-cannot-draw-shows-its-floor-colour";
} // namespace HTMLSurfaceCriterion

// The floor colour leg M pushes (0.2, 0.6, 0.9) as the bytes the canvas paints.
inline constexpr PixelTriple floorColourTriple{51, 153, 229};
// Leg I holds when the centre pixels differ by more than this.
inline constexpr int surfaceChangeThreshold = 12;

// What every leg is handed: the probe's run, its report and where evidence goes.
struct HTMLSurfaceLegRun {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    // The capture folder the variable names (taken as it is, never created); none without it.
    std::optional<std::filesystem::path> evidence;
    // The probe's scratch folder, where the legs write their page files.
    std::filesystem::path root;
};

// The strips of legs I and M in global coordinates of the main screen's frame (bottom-left
// origin): 400 by 160 at 80 from the left edge, 400 and 600 below the top.
platform::Rect surfaceChangeStrip(const platform::Rect& screenFrame);
platform::Rect floorColourStrip(const platform::Rect& screenFrame);
// "html-surface-<label>.png".
std::string htmlSurfaceEvidenceName(std::string_view label);

// Leg K1 holds: before reads as a page, after as unreadable, the notice raised, and the notice
// names neither a path ("/") nor the hash.
bool failureReportLands(const BarMediaSummary& before, const BarMediaSummary& after, bool raised,
                        std::string_view notice, std::string_view hash);
// Leg I holds: the centre pixels moved by more than the threshold.
bool surfaceChanged(PixelTriple first, PixelTriple second);
// Leg I's detail: "screen route, mid-strip sRGB <first> then <second>, channel difference <n>".
std::string surfaceChangeDetail(PixelTriple first, PixelTriple second);
// Leg M's detail: "screen route, display asleep=<asleep>, expected sRGB <expected>, read
// <first> then <second>".
std::string floorColourDetail(bool asleep, PixelTriple first, PixelTriple second);

// Leg B.
platform::Task<void> stagePickedPage(std::string pageBytes, std::shared_ptr<HTMLSurfaceLegRun> run);
// Legs K1 and K2.
platform::Task<void> stageWiringPick(std::string pageBytes, std::shared_ptr<HTMLSurfaceLegRun> run);
// Leg I: a canvas over the store's folder serving `permitted`, showing the page of `hash`.
platform::Task<void> measureSurfaceChange(std::filesystem::path storeFolder,
                                          std::set<std::string> permitted, std::string hash,
                                          std::shared_ptr<HTMLSurfaceLegRun> run);
// Leg M: a canvas whose only permitted hash is `hash`, which the store does not hold.
platform::Task<void> measureFloorColour(std::filesystem::path storeFolder, std::string hash,
                                        std::shared_ptr<HTMLSurfaceLegRun> run);

} // namespace vorlane::probes
