// What the chrome coordinator reads of the bar it frames, and the little it asks of it: the edge
// it writes, the screen, the thickness and settled length the render pass measured, whether a
// tower is open, the background canvas it conceals, and the chrome feature it loads.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/ItemIdentity.h"

#include <optional>

namespace vorlane {

// Main thread only.
class ChromeHost {
public:
    virtual ~ChromeHost() = default;
    virtual DockEdge edge() const = 0;
    virtual void setEdge(const DockEdge& edge) = 0;
    virtual ScreenMetrics screen() const = 0;
    // The bar's thickness for the current chrome and items.
    virtual double barThickness() = 0;
    // The last settled content length along the main axis, when there is one.
    virtual std::optional<double> settledContentExtent() const = 0;
    // How much longer than its items the bar stands while files from outside hover over it (the
    // gap they open pushes the items after it along); 0 otherwise.
    virtual double outsideDropGrowth() const { return 0; }
    // The group whose tower is open, if any.
    virtual std::optional<ItemIdentity> openTowerGroup() const = 0;
    // Whether the bar's background canvas is hidden from view, so it may rest.
    virtual void setCanvasConcealed(bool concealed) = 0;
    // Loads the chrome feature wearing `config`; logs a status other than active.
    virtual void loadChromeFeature(const ChromeConfig& config) = 0;
    // The panel's docked frame changed (its edge, length or thickness), so what follows where
    // the bar stands (the screen strip it reserves) follows it.
    virtual void dockedFrameChanged() = 0;
};

} // namespace vorlane
