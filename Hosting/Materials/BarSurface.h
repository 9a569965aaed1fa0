// What a material realizer draws the bar's surface with, and what it is told when the bar moves
// or its chrome changes. A surface is a flat fill (opaque, translucent or none) with, optionally,
// what lies behind the bar shown blurred beneath the fill, and content above it that a view of
// the program hosts (the canvas); the program's background view shows them and follows every
// change. The fill stays beneath hosted content, so a canvas that
// cannot draw leaves the fill showing rather than a black or frozen bar.
#pragma once

#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// Content drawn by a view the program hosts above the fill; the program knows its concrete
// type, the realizer only hands it over.
class HostedSurfaceContent {
public:
    virtual ~HostedSurfaceContent();
};

// The bar's geometry handed to a realizer on every apply: its rectangle, the edge it sits on,
// its thickness across that edge and the corner shape of the panel.
struct BarSurfaceContext {
    platform::Rect frame;
    PhysicalEdge edge = PhysicalEdge::bottom;
    double thickness = 0.0;
    PanelCornerShape cornerShape = PanelCornerShape::square();

    bool operator==(const BarSurfaceContext&) const = default;
};

// What lies behind the bar, blurred beneath the fill, and the edge of a glass over it.
struct SurfaceBackdrop {
    // In points.
    double blurRadius = 0.0;
    // 1 keeps the colors of what is behind; more strengthens them.
    double saturation = 1.0;
    // A thin light line along the surface's outline and a faint light over its upper half, as
    // a pane of glass catches the light; none for a plain frosted pane.
    std::optional<platform::SRGBColor> edge;
    double edgeWidth = 0.0;
    std::optional<platform::SRGBColor> sheen;
    // The rounding of the outline, in points.
    double cornerRadius = 0.0;

    bool operator==(const SurfaceBackdrop&) const = default;
};

// Main thread only. The view that shows it observes it; a change that leaves everything as it
// was tells nobody.
class BarSurface {
public:
    explicit BarSurface(std::optional<platform::SRGBColor> fill = std::nullopt);
    BarSurface(const BarSurface&) = delete;
    BarSurface& operator=(const BarSurface&) = delete;

    // No fill draws nothing: what is behind the bar shows through.
    const std::optional<platform::SRGBColor>& fill() const { return fill_; }
    void setFill(std::optional<platform::SRGBColor> fill);
    // None shows no blur: only the fill.
    const std::optional<SurfaceBackdrop>& backdrop() const { return backdrop_; }
    void setBackdrop(std::optional<SurfaceBackdrop> backdrop);
    const std::shared_ptr<HostedSurfaceContent>& hosted() const { return hosted_; }
    void setHosted(std::shared_ptr<HostedSurfaceContent> hosted);

    // Told after each change; one observer, the view showing the surface.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void changed() const;

    std::optional<platform::SRGBColor> fill_;
    std::optional<SurfaceBackdrop> backdrop_;
    std::shared_ptr<HostedSurfaceContent> hosted_;
    std::function<void()> observer_;
};

} // namespace vorlane
