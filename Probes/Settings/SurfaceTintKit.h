// How the surface tint check sets the one shared tint, looks at the bar and turns pictures into
// verdicts: where its fixture screen lies, the tint written as the materials settings take it
// and applied with square corners, the bar read off the real screen (the screen route), and the
// three pixel measures (byte identity, mean distance to a color, mean distance between two
// pictures) with the rule that says whether a picture moved towards the tint.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/PanelPixelMeasures.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
namespace platform {
class Executor;
class ScreenCapture;
class Screens;
} // namespace platform
} // namespace vorlane

namespace vorlane::probes {

// The shared tint and the bytes its measures compare against.
inline const CodableColor surfaceTintColor{0.9, 0.1, 0.1, 1.0};
inline constexpr std::array<int, 3> surfaceTintTarget = {230, 26, 26};
// How much closer (mean of the channels, 0 to 255) a tinted picture must come to count as moved.
inline constexpr int surfaceTintMinimumGain = 4;
// The waits inside one tint change: the write's own apply, then the chrome's.
inline constexpr platform::Duration surfaceTintWriteWait = std::chrono::milliseconds(250);
inline constexpr platform::Duration surfaceTintSettleWait = std::chrono::milliseconds(900);

enum class ByteComparison { identical, differed, unreadable };
std::string_view toString(ByteComparison comparison);

// Unreadable when either is missing or holds no bytes; differed when the width, height, bytes a
// row or bits a pixel differ, or any of the rows' bytes (padding included); else identical.
ByteComparison compareBytes(const std::optional<PixelRep>& a, const std::optional<PixelRep>& b);

// The sum over every pixel of the three color bytes' distances from the target, divided by three
// times the pixel count; nothing unless 8 bits a sample, meshed, bytes present, at least 1 x 1
// and 24 bits a pixel. The color bytes start one byte in when the alpha leads.
std::optional<double> meanDistanceToColor(const PixelRep& image, const std::array<int, 3>& target);

// The same between two pictures of one width, height and bits a pixel, each row read by its own
// bytes a row; the first picture's alpha position places both.
std::optional<double> meanDistanceBetween(const PixelRep& a, const PixelRep& b);

// Whether a picture moved towards the target: the gain is the distance before less the distance
// after, rounded half away from zero; moved at the minimum gain or more.
struct TintApproach {
    enum class Kind { moved, didNotMove, unmeasured };
    Kind kind = Kind::unmeasured;
    std::int64_t distance = 0;
    std::string reason;

    bool operator==(const TintApproach&) const = default;
};
// Either picture missing: unmeasured "unreadable"; either distance missing: "sample-layout".
TintApproach measureTintApproach(const std::optional<PixelRep>& before,
                                 const std::optional<PixelRep>& after,
                                 const std::optional<std::array<int, 3>>& target = std::nullopt);

// The fixture bar's screen: 720 by 220 points, 60 in from the main screen's left and its top 460
// below the main screen's top when on-screen running is allowed, else the same moved so its
// origin lies at (-300000, -300000). Without a main screen, the primary screen's metrics (moved
// unless allowed).
ScreenMetrics surfaceTintScreenMetrics(const platform::Screens& screens, bool allowsOnscreen);

// Writes the tint's token under "tintColor" and the whole strength under "tintStrength" for the
// materials, waits 250 ms, reloads and applies the chrome with square corners, waits 900 ms.
platform::Task<void> setSharedTint(int strength, std::weak_ptr<BarController> bar,
                                   platform::Executor* executor);

// What the screen route saw: a picture, or why there is none.
struct ScreenRouteResult {
    std::optional<PixelRep> bitmap;
    std::optional<std::string> reason;
};

// Where the screen route looks and what it may use.
struct ScreenRoute {
    platform::Executor* executor = nullptr;
    bool allowsOnscreen = false;
    std::shared_ptr<platform::ScreenCapture> capture;
    std::shared_ptr<const platform::Screens> screens;
    std::filesystem::path evidence;
};

// The panel's frame inset by 8 points, read off the main screen with nothing left out once the
// panel stands with nothing stacked over it; its picture goes into the evidence folder as
// "tint-screen-<label>.png". Reasons: "no-onscreen-opt-in", "no-screen", "empty-strip",
// "covered" (the panel never stood uncovered), and the strip capture's own absence words.
platform::Task<ScreenRouteResult>
captureBarOnScreen(ScreenRoute route, std::shared_ptr<BarController> bar, std::string label);

} // namespace vorlane::probes
