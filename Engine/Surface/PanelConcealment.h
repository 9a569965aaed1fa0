// How the bar panel is out of sight, whether it casts a shadow and whether its surface covers
// every pixel: small values the chrome logic, the settings and the panel share.
#pragma once

namespace vorlane {

// The three independent ways the panel can be hidden; it shows only when none is set.
struct PanelConcealment {
    // Ordered out of the window list.
    bool isWithdrawn = false;
    // Ordered in, but fully transparent and passing the mouse through.
    bool isAlphaHidden = false;
    // Moved just past its screen edge by auto-hide.
    bool isSlidOffEdge = false;

    bool concealsPanel() const { return isWithdrawn || isAlphaHidden || isSlidOffEdge; }

    bool operator==(const PanelConcealment&) const = default;
};

struct PanelShadow {
    // The configuration asks for a shadow.
    bool isRequested = false;
    PanelConcealment concealment;

    // A concealed panel never casts a shadow, whatever was requested.
    bool draws() const { return isRequested && !concealment.concealsPanel(); }

    bool operator==(const PanelShadow&) const = default;
};

struct PanelOpacity {
    // A background surface is installed and visible, reports itself opaque, and is drawn at
    // full opacity.
    bool surfaceCoversEveryPixel = false;
    // The corner shape rounds at least one corner, so the rectangle's corners show through.
    bool clipsItsOwnRectangle = false;

    // Only then may the window be marked opaque.
    bool isOpaque() const { return surfaceCoversEveryPixel && !clipsItsOwnRectangle; }

    bool operator==(const PanelOpacity&) const = default;
};

} // namespace vorlane
