// The thin marks drawn on the bar where one section ends and the next begins: one capsule in
// the gap between two neighbouring items of different sections, centred in the gap and across
// the bar. The geometry is computed here; the layers come from the bar's layer tree through a
// small interface, so the layer pool can be kept without the UI kit.
#pragma once

#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Geometry/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// One layer of the mark pool.
class SectionBoundaryLayer {
public:
    virtual ~SectionBoundaryLayer() = default;
    virtual void setHidden(bool hidden) = 0;
    virtual void setFrame(const platform::Rect& frame) = 0;
    virtual void setCornerRadius(double radius) = 0;
    virtual void setBackgroundColor(const CodableColor& color) = 0;
    virtual void removeFromSuperlayer() = 0;
};

// The view the marks are drawn in.
class SectionBoundaryContainer {
public:
    virtual ~SectionBoundaryContainer() = default;
    // Whether the view has a layer to hold the marks.
    virtual bool hasLayer() const = 0;
    // A new layer, hidden, added as a sublayer of the view's layer.
    virtual std::unique_ptr<SectionBoundaryLayer> addHiddenSublayer() = 0;
    // Runs `changes` as one transaction with implicit animations disabled.
    virtual void withoutAnimation(const std::function<void()>& changes) = 0;
};

namespace SectionBoundaryRenderer {

struct Mark {
    platform::Rect frame;
    double cornerRadius = 0; // half the smaller side: a capsule

    bool operator==(const Mark&) const = default;
};

// One entry per gap between neighbouring frames: nullopt where the mark is hidden (the two items
// share a section, the style is hidden, or there are fewer than two frames). Along the main
// axis the mark is the gap less 4 thick (at least 1; 1 for a negative gap), at most
// `requestedThickness` (a negative one counting as 0) and never below 1, centred in the gap;
// across, 0.6 of the first item's cross size, centred in `cross`. `sections` holds one affinity
// per frame.
std::vector<std::optional<Mark>> marks(const std::vector<platform::Rect>& frames,
                                       const std::vector<std::string>& sections,
                                       Orientation orientation, double cross,
                                       SectionBoundaryStyle style, double requestedThickness);

// Keeps one layer per gap in `layers` (new ones hidden, surplus ones removed from the end and
// from their superlayer) and shows each mark of `marks` in its layer with `color`, hiding the
// others, in one transaction without animation. Does nothing when the container has no layer.
void reconcile(std::vector<std::unique_ptr<SectionBoundaryLayer>>& layers,
               SectionBoundaryContainer& container, const std::vector<platform::Rect>& frames,
               const std::vector<std::string>& sections, Orientation orientation, double cross,
               SectionBoundaryStyle style, double requestedThickness, const CodableColor& color);

} // namespace SectionBoundaryRenderer

} // namespace vorlane
