// The icon density check: one running application's icon goes through the process's icon
// normaliser, which must answer a repeated request from its memory with the very same picture,
// hand an icon that already fills its canvas back as the caller's own without remembering it,
// and keep the crop backed by at least two pixels per point and at most 264 pixels a side. It
// needs no bar, store or window; the verdict is one line ("OK", or "FAIL: " and the first promise
// broken), the two progress lines go to standard error.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view iconDensityVariable = "VORLANE_PROBE_ICON_DENSITY";
inline constexpr std::string_view iconDensitySubjectToken = "icon-density-probe";
inline constexpr std::string_view iconDensityFullBleedToken = "icon-density-probe-full-bleed";
// Backing pixels per point, measured on the width.
inline constexpr double iconDensityFloor = 2.0;
// The largest backing side, in pixels, either way.
inline constexpr double iconRenderPixelCap = 264.0;
// An icon file is read as a picture for a screen of two pixels per point, the density the
// normaliser must keep through its crop.
inline constexpr double iconDensityReadScale = 2.0;

inline constexpr std::string_view iconDensityNoSubjectLine =
    "FAIL: no running regular-policy app exposed an icon to probe";

// The subject: the first running application of regular policy whose installed entry names an
// icon file that reads as a picture the normaliser really crops (an icon that fills its canvas
// would pass the crop promises without being cropped).
struct IconDensitySubject {
    std::string bundleID;
    platform::Image icon;
};
std::optional<IconDensitySubject>
iconDensitySubject(const std::vector<platform::RunningApplication>& running,
                   const platform::ApplicationDirectory& applications);

// A side × side picture of opaque black, at two pixels per point.
platform::Image makeFullBleedImage(double side);

// "(128.0, 128.0)".
std::string iconSizeText(platform::Size size);

// The density and pixel-cap promises of a crop of `pointWidth` points backed by
// pixelWidth × pixelHeight pixels: none when both hold, else the FAIL line of the first broken.
std::optional<std::string> iconBackingFailure(double pointWidth, int pixelWidth, int pixelHeight);

void runIconDensityProbe(const ProbeRun& run);

} // namespace vorlane::probes
