// What the segmented mark and meter checks share: an item view drawn by itself, outside any bar
// and any screen. The view sits in a window that is never shown, reads a solid picture as what
// lies behind it, and is drawn into a bitmap of its own; the checks then read single pixels of
// that bitmap and weigh them as contrast ratios.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::marks {

// A window that is never put on a screen: it only gives the views of its tree a frame and a
// backing scale, so that they count as shown and read what lies behind them.
class NeverShownWindow final : public platform::ViewHost {
public:
    NeverShownWindow(platform::Rect frame, double scale) : frame_(frame), scale_(scale) {}
    platform::Rect frameInScreen() const override { return frame_; }
    double backingScale() const override { return scale_; }
    void viewNeedsDisplay() override {}

private:
    platform::Rect frame_;
    double scale_;
};

// A picture of `width` by `height` pixels (scale 1) in one opaque colour.
platform::Bitmap solidPicture(const CodableColor& color, int width, int height);

// What drawing a view gave: the bitmap (none when it drew nothing) and the evidence file, only
// when it was written.
struct RawRender {
    std::optional<platform::Bitmap> bitmap;
    std::optional<std::filesystem::path> path;
};

// The view drawn over its bounds, its own layer filled with `surface` first when given; the PNG
// written as `name` + ".png" into the folder (none: nothing written).
RawRender renderRaw(platform::View& view, std::string_view name,
                    const std::optional<CodableColor>& surface,
                    const std::optional<std::filesystem::path>& folder);

// The pixel under a point of `rect`, the rectangle the bitmap shows; none off an empty bitmap.
std::optional<CodableColor> sampleAt(const std::optional<platform::Bitmap>& bitmap,
                                     platform::Point point, const platform::Rect& rect);

// The contrast ratio of two colours' relative luminances, whichever is lighter.
double contrastOf(const CodableColor& a, const CodableColor& b);

// "%.2f".
std::string twoDecimals(double value);
// ["3.21", "7.40"]: each ratio with two decimals in double quotes; [] when empty.
std::string ratioListText(const std::vector<double>& ratios);
// ["fillVsRun", "runVsIcon"]; [] when empty.
std::string nameListText(const std::vector<std::string>& names);

} // namespace vorlane::probes::marks
