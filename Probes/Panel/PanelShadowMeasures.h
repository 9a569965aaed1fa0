// What the panel shadow probe measures with: how far the window server's picture of the bar
// window reaches past the window itself (the shadow), the texts its notes print, whether a
// captured picture carries any pixel, the stand-in window server of the simulated stage, the
// scratch configuration with the owner's shadow choice taken out, and the verdict over the legs'
// notes.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Probes/Seam/BarReadings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view panelShadowTag = "PANEL-SHADOW";
inline constexpr std::string_view panelShadowDirVariable = "VORLANE_PROBE_PANEL_SHADOW_DIR";

// Why no shadow pixel can be read on an X server without a compositing manager: nothing there
// draws a window's shadow at all.
inline constexpr std::string_view noCompositorShadowReason =
    "no compositing manager draws window shadows on this display";
// Why a compositing manager's shadow pixels are not the bar's to read on X11: the manager shadows
// windows by its own setting, and no window hint asks it to draw or leave out one window's.
inline constexpr std::string_view unhintedCompositorShadowReason =
    "no window hint tells this display's compositing manager to draw or leave out a shadow";

// One shadow reach measure, in pixels of captures at one pixel a point: the window alone
// ("frame") and the window with its framing, the shadow included ("framed").
struct ShadowReach {
    double frameWidth = 0;
    double frameHeight = 0;
    double framedWidth = 0;
    double framedHeight = 0;

    bool framedBeyondFrame() const {
        return framedWidth > frameWidth || framedHeight > frameHeight;
    }
    double sideReach() const { return (framedWidth - frameWidth) * 0.5; }
    double belowReach() const { return framedHeight - frameHeight; }
};

// What one measure came to: a reach, unreadable (a capture gave no picture), or not measurable on
// this stage at all, with the reason.
struct ShadowMeasure {
    std::optional<ShadowReach> reach;
    std::optional<std::string> unmeasuredReason;

    bool readable() const { return reach.has_value(); }
    bool unmeasured() const { return unmeasuredReason.has_value(); }
};

// "unreadable" when unreadable; else the width and height truncated toward zero, "x" between
// (1440.9 by 63.9 gives "1440x63").
std::string shadowSizeText(double width, double height, bool unreadable);
// The measure's frame and framed sizes, and its side and below reach ("%.1f"); "unreadable"
// for an unreadable one, "unmeasured(<reason>)" for one the stage cannot take.
std::string frameSizeText(const ShadowMeasure& measure);
std::string framedSizeText(const ShadowMeasure& measure);
std::string sideReachText(const ShadowMeasure& measure);
std::string belowReachText(const ShadowMeasure& measure);

// Every entry ends with the suffix (true for no entry).
bool allEnd(const std::vector<std::string>& entries, std::string_view suffix);

// Whether a sample of the picture on a 4-pixel grid (rows and columns 0, 4, 8, ...) has alpha
// above 0.01; false for a picture with no row or whose bytes do not match its size.
bool carriesPixels(const platform::CapturedImage& image);

// The simulated stage's window server: its shadow is a margin of this many points round a window
// that asks for one, drawn in translucent black, fading outward.
struct SimulatedShadowMargin {
    int side = 0;
    int above = 0;
    int below = 0;
};
inline constexpr SimulatedShadowMargin simulatedShadowMargin{12, 4, 18};

// What the simulated window server can give: a window it cannot capture at all, or a framing it
// cannot add (the capture then leaves the framing out whatever was asked).
struct SimulatedCaptureKnobs {
    bool captureAvailable = true;
    bool framingAvailable = true;
};

// The window as the simulated window server captures it: none while it is not mapped, has drawn
// nothing or cannot be captured; else its last drawn pixels at one pixel a point (nominal
// resolution) or at its own scale, each pixel's alpha times the window's; and, unless the
// framing is left out, the shadow margin round it while the window asks for a shadow.
std::optional<platform::CapturedImage>
simulatedWindowCapture(const inspection::PanelWindowState& window, platform::CaptureVariant variant,
                       SimulatedCaptureKnobs knobs = {});

// A reach from two captures: the window alone and with its framing.
ShadowReach shadowReachOf(const platform::CapturedImage& frame,
                          const platform::CapturedImage& framed);

// The configuration's bytes with the chrome's own "panel-shadow" choice removed (from the chrome
// strategy's settings and from any extension settings entry of the chrome), so the bar draws its
// shadow as it does when the owner never chose; the bytes unchanged when there is no such choice,
// none when they are not a configuration.
std::optional<std::vector<std::uint8_t>>
withoutShadowChoice(const std::vector<std::uint8_t>& configuration, std::string_view chromeID,
                    std::string_view shadowKey);

// What the legs came to, as the verdict weighs them.
struct PanelShadowTally {
    bool aFailed = true;
    bool bFailed = true;
    bool cFailed = true;
    bool dFailed = true;
    int eSamplesOn = 0;
    bool fPassed = false;
    bool gPassed = false;
    bool modal = false;
    // Criteria that could not be read on this stage, named in the verdict line.
    std::vector<std::string> unmeasured;
    // display_asleep, A, B, F, E, C, D, G, modal.
    std::vector<std::string> notes;
};

struct PanelShadowVerdict {
    std::string line;
    int status = 1;
};

// The first failing leg in the order A, B, C, D, then OK when no modal window stood, no sample
// found a shadow while off and F and G passed, then E, F, G, then the modal window. The notes
// follow in brackets, joined by " | "; an OK over a stage that could not read the shadow pixels
// names those criteria after "unmeasured=".
PanelShadowVerdict panelShadowVerdict(const PanelShadowTally& tally);

} // namespace vorlane::probes
