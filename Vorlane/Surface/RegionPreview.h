// A brief overlay of screen regions that are otherwise invisible, shown after a chrome setting
// changes so that the user sees what it did: a click-through panel just below the bar panel
// whose view paints translucent rounded rectangles in one colour per layer, and which removes
// itself 1.5 seconds after it was last shown.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlane {

// A rectangle in screen coordinates and the radius of its corners.
struct RegionPreviewRegion {
    platform::Rect rect;
    double cornerRadius = 0;

    bool operator==(const RegionPreviewRegion&) const = default;
};

struct RegionPreviewLayer {
    std::vector<RegionPreviewRegion> regions;
    platform::SRGBColor color;

    bool operator==(const RegionPreviewLayer&) const = default;
};

// Paints each layer's regions, later layers over earlier ones: filled in the layer's colour at
// alpha 0.14 and stroked 2 points wide at alpha 0.9. Never takes a click.
class RegionPreviewView final : public platform::View {
public:
    static constexpr double kFillAlpha = 0.14;
    static constexpr double kStrokeAlpha = 0.9;
    static constexpr double kStrokeWidth = 2.0;

    explicit RegionPreviewView(const platform::Rect& frame = platform::Rect::zero())
        : View(frame) {}

    const std::vector<RegionPreviewLayer>& layers() const { return layers_; }
    void setLayers(std::vector<RegionPreviewLayer> layers);
    // Where the view's origin lies on the screen; regions move by minus it.
    platform::Point screenOrigin() const { return screenOrigin_; }
    void setScreenOrigin(platform::Point origin);

    platform::View* hitTest(platform::Point) override { return nullptr; }

private:
    void repaint();

    std::vector<RegionPreviewLayer> layers_;
    platform::Point screenOrigin_;
};

// Main thread only.
class RegionPreview final {
public:
    static constexpr double kDismissSeconds = 1.5;

    // The two colours of every preview, made once per program: the system teal and the
    // control accent colour.
    static platform::SRGBColor tealColor();
    static platform::SRGBColor accentColor();

    // A click-through, clear, shadowless panel of 1 × 1 at the origin, on every desktop; not
    // shown.
    RegionPreview();
    ~RegionPreview();
    RegionPreview(const RegionPreview&) = delete;
    RegionPreview& operator=(const RegionPreview&) = delete;

    // What the chrome coordinator does to show regions: the view's origin and two layers
    // (first the teal regions, then the accent ones), the panel at the target frame just below
    // the bar panel, and the dismissal scheduled anew.
    void show(const platform::Rect& targetFrame, std::vector<RegionPreviewRegion> tealRegions,
              std::vector<RegionPreviewRegion> accentRegions, std::uint64_t barWindowNumber);
    // Cancels a pending dismissal and dismisses 1.5 seconds from now: only the last show counts.
    void scheduleDismissal();
    // Cancels a pending dismissal and orders the panel out.
    void dismiss();
    bool hasPendingDismissal() const { return dismissal_.isPending(); }

    platform::Panel& panel() { return *panel_; }
    const std::shared_ptr<RegionPreviewView>& paint() const { return paint_; }

private:
    std::unique_ptr<platform::Panel> panel_;
    std::shared_ptr<RegionPreviewView> paint_;
    platform::ScheduledWork dismissal_;
    std::shared_ptr<bool> alive_;
};

} // namespace vorlane
