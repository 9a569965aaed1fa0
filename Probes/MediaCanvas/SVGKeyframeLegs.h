// The second half of the SVG speed probe and the canvas helpers both halves share. After the
// timeline legs, the keyframe legs check that the person-supplied policy admits a file's own
// inlined artwork while the program's policy refuses it, that a keyframe-animated file keeps its
// own inline style inside the canvas frame, registers its animations, and has the rate of every
// one of them held, halved and restored by the shared speed, that seeking one moves what it
// draws, and, on a real display only, that the surface itself changes between two screen
// captures taken seconds apart.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class AssetStore;
namespace platform {
class ScreenCapture;
class WebCanvasView;
} // namespace platform
} // namespace vorlane

namespace vorlane::probes {

class CanvasPage;
struct ProbeRun;

inline constexpr std::string_view svgSpeedFileVariable = "VORLANE_PROBE_SVG_SPEED_FILE";
inline constexpr std::string_view svgSpeedCaptureDirVariable =
    "VORLANE_PROBE_SVG_SPEED_CAPTURE_DIR";

namespace SVGKeyframeCriterion {
inline constexpr std::string_view personPolicy =
    "leg-f-the-person-supplied-policy-admits-the-files-own-inlined-artwork";
inline constexpr std::string_view programPolicy = "leg-f-the-app-composed-policy-still-refuses-it";
inline constexpr std::string_view staged = "leg-g-the-keyframe-fixture-was-staged";
inline constexpr std::string_view inlineStyle = "leg-g-the-framed-files-own-inline-style-applies";
inline constexpr std::string_view registers =
    "leg-h-the-framed-file-registers-its-own-keyframe-animations";
inline constexpr std::string_view zeroHolds =
    "leg-i-the-shared-speed-value-at-zero-holds-every-keyframe-animation";
inline constexpr std::string_view halfHalves =
    "leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running";
inline constexpr std::string_view topRestores =
    "leg-i-the-shared-speed-value-at-the-top-returns-every-rate-to-full";
inline constexpr std::string_view seekMoves =
    "leg-j-seeking-a-keyframe-animation-moves-what-it-draws";
inline constexpr std::string_view surfaceChanges = "leg-k-the-surface-itself-changes-seconds-apart";
} // namespace SVGKeyframeCriterion

// The reasons of the criteria these legs cannot measure on this launch.
inline constexpr std::string_view outsideFileReason =
    "unmeasured=external-file-declares-no-probe-bar";
inline constexpr std::string_view noOnscreenReason = "unmeasured=no-onscreen-opt-in";
inline constexpr std::string_view noShareableDisplayReason =
    "unmeasured=no-shareable-display, check the display is awake";
inline constexpr std::string_view captureAbsentReason = "unmeasured=capture-absent";

// How the legs report: a criterion held or failed, or one this launch cannot measure (never a
// failure).
struct SVGLegReporter {
    std::function<void(std::string_view name, bool passed, std::string_view detail)> criterion;
    std::function<void(std::string_view name, std::string_view reason)> unmeasured;
};

// ---- Texts ----

// The canvas page's expression for the document inside "vorlane-media-frame" when that element
// is an IFRAME, else null.
std::string framedDocumentExpression();
// The keyframe fixture: an SVG whose style sheet fills "probe-bar" (0, 200, 255) over its own
// red fill attribute and fades it from 1 to 0.1 over 8 s, forever, beside an image given as a
// one-pixel data: address.
std::string svgKeyframeFixture();
// "data:image/png;base64,..." of a 1 x 1 image.
std::string_view onePixelImageAddress();
// The page that carries `policy` as its meta policy, and nothing else.
std::string policyPage(std::string_view policy);

// A double with at least one digit after the point ("1.0", "0.5", "20.83").
std::string doubleText(double value);
// The value times 100, rounded halves away from zero, divided by 100.
double roundedToHundredths(double value);
// A reading rounded to hundredths and printed as a double, or "unread".
std::string readingText(const std::optional<double>& reading);
// Whether the readings are not empty, their first and last are present and differ by more than
// `threshold` (decimal readings exactly `threshold` apart do not).
bool seekMoved(const std::vector<std::optional<double>>& readings, double threshold);

// ---- The keyframe state ----

// The animations of the framed document: how many, how many play, and each one's rate in list
// order.
struct KeyframeState {
    std::int64_t count = 0;
    std::int64_t running = 0;
    std::vector<double> rates;

    // The rate of the last animation; -1 when there is none.
    double lastRate() const { return rates.empty() ? -1.0 : rates.back(); }
    bool operator==(const KeyframeState&) const = default;
};

// The page script that answers {count, running, rates}, or {count: 0, running: 0, rates: []}
// when the framed document is missing or has no getAnimations.
std::string keyframeStateScript();
// The page's answer as a state: integers for the counts (anything else reads 0), the rates that
// are numbers (any rate that is none makes the list unreadable, read as empty); (0, 0, none) for
// an answer that is no object or none at all.
KeyframeState parseKeyframeState(const std::optional<std::string>& answerJson);

// One judgement of leg I.
struct KeyframeJudgement {
    bool passed = false;
    std::string detail;
};
// At speed 0: animations exist and none plays. "running=R of C".
KeyframeJudgement judgeKeyframesHeld(const KeyframeState& state);
// At a running speed: at least one animation, every one plays, and every one's rate lies
// strictly within 0.001 of `rate`. "running=R of C rate=X", X the rate farthest from `rate`
// (the last one's when they agree; -1.0 without any).
KeyframeJudgement judgeKeyframesAtRate(const KeyframeState& state, double rate);

// Leg K's judgement of two centre greens (centrePixel): the difference is greater than 2.
bool surfaceChanged(int firstGreen, int secondGreen);
// "mid-strip green G1 then G2, difference D".
std::string surfaceChangeDetail(int firstGreen, int secondGreen);

// ---- The canvas helpers ----

// Pushes the speed through the page's setter (its failure ignored), then waits 600 ms.
platform::Task<void> setCanvasPlaybackSpeed(std::shared_ptr<CanvasPage> page, double percent);
// Loads the media canvas page at the canvas base address, waits for it (5 s at most), pushes
// the SVG media of `hash` over a 0.12 grey floor and waits 1.2 s.
platform::Task<void> showSVGOnCanvas(MediaProbeCanvas canvas, std::string hash);
// Loads the policy page in a shipped canvas with no permitted hash and asks it to load the
// one-pixel image: "loaded", "error" or "timeout" (after 2 s), or "unreadable" when the call
// gave no text.
platform::Task<std::string> loadImageUnderPolicy(std::string policy,
                                                 std::filesystem::path storeFolder,
                                                 platform::Executor* executor);
// The framed document's keyframe state read once.
platform::Task<KeyframeState> readKeyframeState(std::shared_ptr<CanvasPage> page);
// For each value in order: pauses every animation of the framed document and sets its current
// time to the value (errors ignored), then reads "probe-bar"'s computed opacity.
platform::Task<std::vector<std::optional<double>>> seekKeyframes(std::shared_ptr<CanvasPage> page,
                                                                 std::vector<double> milliseconds);

// What the legs need of the launch.
struct SVGLegsLaunch {
    platform::Executor* executor = nullptr;
    bool allowsOnscreen = false;
    // Null: no capture can be taken.
    std::shared_ptr<platform::ScreenCapture> screenCapture;
    // Where the evidence captures go; none writes nothing.
    std::optional<std::filesystem::path> captureFolder;
    // The person's own file named by the file variable, whether or not it can be read.
    std::optional<std::filesystem::path> outsideFile;
};
SVGLegsLaunch svgLegsLaunch(const ProbeRun& run);

// Legs F to K over the probe's store; the file is the one the file variable names when it can
// be read, the keyframe fixture otherwise. Never ends the process.
platform::Task<void> runSVGKeyframeLegs(std::shared_ptr<AssetStore> store, SVGLegReporter report,
                                        SVGLegsLaunch launch);
// Leg K: the surface shown on the main screen at full speed, captured twice 2.5 s apart.
platform::Task<void> runSurfaceChangeLeg(std::shared_ptr<AssetStore> store, std::string hash,
                                         SVGLegReporter report, SVGLegsLaunch launch);

} // namespace vorlane::probes
