// The test bench of the mark legibility check: a small fixture bar of four real item views on a
// real bar panel, over a chosen surface, in the light or the dark appearance, with the
// legibility fill on or off. It hands out its marks (the label, icon, focus ring and caption that
// must stay readable, and the two artwork marks), renders its panel content off screen and
// measures every mark against that picture. Main thread only.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Marks/MarkMeasurement.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include "Engine/Layout/FlexBox.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::marks {

// The surface a stage shows under its bar panel.
struct SurfaceKind {
    enum class Kind { solid, image, material, systemFill };
    Kind kind = Kind::systemFill;
    CodableColor color{0, 0, 0, 1};
    std::string materialKey;

    static SurfaceKind solid(const CodableColor& color) { return {Kind::solid, color, {}}; }
    static SurfaceKind image(const CodableColor& color) { return {Kind::image, color, {}}; }
    static SurfaceKind material(std::string key) { return {Kind::material, {0, 0, 0, 1}, key}; }
    static SurfaceKind systemFill() { return {}; }

    // "solid", "image", "material-" and the key, "system-fill": what tags and labels carry.
    std::string reportName() const;
};

// The flat tone the item views are told the surface has: a solid's colour, a material's
// fallback (0.12 grey), none for an image or the system fill.
std::optional<CodableColor> surfaceToneOf(const SurfaceKind& surface);

// A picture we ship for the artwork marks: light and dark halves that carry contrast of their
// own, inside transparent margins.
platform::Image probeArtworkIcon();

// One mark of the stage: the view that draws it, the item it belongs to, the ratio it must reach,
// and whether it is the keyboard focus ring or sits in the item's caption strip.
struct StageMark {
    std::string name;
    std::shared_ptr<const platform::View> view;
    std::shared_ptr<driving::FixtureItemView> owner;
    double floor = 0;
    bool ring = false;
    bool caption = false;
};

// A rectangle of a view's coordinates in an ancestor's (its frames summed up the chain); the
// rectangle unchanged when the ancestor is not above the view.
platform::Rect rectInAncestor(const platform::View& view, const platform::Rect& rect,
                              const platform::View& ancestor);

// The ink the item view declares for a mark: the focus ring's border, a label's text colour, an
// image's ink as the legibility pass reads it; none when it cannot be read.
std::optional<CodableColor> declaredInk(const StageMark& mark);
// The plate under a mark: the focus ring's fill (when shown), the caption strip's layer, else the
// first of the owner's placed plates that meets the mark's frame; none without one or a colour.
std::optional<LegibilityFill> solvedFill(const StageMark& mark);

// A view's drawing alone, on the pixel grid of a picture that shows it at `rectInPicture` (the
// view's frame in the picture's coordinates): drawn over that rectangle widened to the whole
// pixels it touches, so each of its pixels is the very pixel of the picture it lies over, and the
// view keeps the fraction of a pixel it is drawn at there. `rect` is the widened rectangle; none
// for an empty view, a picture without pixels or a drawing that comes back empty.
struct AlignedDrawing {
    platform::Bitmap drawing;
    platform::Rect rect;
};
std::optional<AlignedDrawing> drawingOnPictureGrid(const platform::View& view,
                                                   const platform::Rect& rectInPicture,
                                                   const SampleFrame& picture);

// What the measurement needs of a mark, read from its views against the container, for a
// picture of that container: the mark's coverage is its drawing on the picture's pixel grid.
MarkGeometry geometryOf(const StageMark& mark, const platform::View& container,
                        const SampleFrame& picture);
RingGeometry ringGeometryOf(const StageMark& mark, const platform::View& container);

class MarkLegibilityStage final {
public:
    MarkLegibilityStage(platform::AppearanceName appearance, const SurfaceKind& surface,
                        bool fillOn, double previewValue);
    ~MarkLegibilityStage();
    MarkLegibilityStage(const MarkLegibilityStage&) = delete;
    MarkLegibilityStage& operator=(const MarkLegibilityStage&) = delete;

    // A new surface and preview grey on the same panel; the items are built anew.
    void resurface(const SurfaceKind& surface, double previewValue);

    // Labelled, focused, captioned, artwork.
    const std::vector<std::shared_ptr<driving::FixtureItemView>>& items() const { return items_; }
    // "label", "icon", "focus-ring", "caption", each only when its view is there.
    std::vector<StageMark> marks() const;
    std::optional<StageMark> artworkMark() const;
    std::optional<StageMark> captionArtworkMark() const;
    const std::optional<CodableColor>& surfaceTone() const { return surfaceTone_; }

    // The colour the stage's transparent pixels are laid over: the window background of the
    // stage's appearance.
    CodableColor surfaceColor() const;
    // The strip of bare surface past the last item, 16 points high about the middle; none when
    // no point of width is left.
    std::optional<platform::Rect> freeSurfaceBand() const;
    // Whether the panel vouches for its own pixels under its whole content (its surface draws
    // itself, or there is none and it shows its own fill), so the stage can be read in process.
    bool readsOwnPixels() const;
    // Runs every item's legibility pass again (an item that draws no fills clears them).
    void reapplyLegibility();

    // The panel content drawn off screen, as a sample frame; none without content or a picture.
    std::optional<SampleFrame> render() const;
    // One measurement per mark on the off-screen render, which is written as "legibility-" +
    // tag + ".png" into the folder when one is given; empty when the render fails.
    std::vector<MarkMeasurement> measure(const std::optional<std::filesystem::path>& folder,
                                         const std::string& tag) const;
    // How many distinct luminances the render shows, no further than the limit.
    int distinctLuminanceCount(int limit) const;

    // The panel's content (the items' container) lent to `read` for that call; false, calling
    // nothing, without it.
    bool readContainer(const std::function<void(const platform::View&)>& read) const;

    // Orders the panel out and drops the items.
    void tearDown();

private:
    void wear(const SurfaceKind& surface);
    void placeItems();
    std::shared_ptr<driving::FixtureItemView>
    makeItem(const std::string& identity, const std::optional<FlexBox>& overlayCaption);

    platform::AppearanceName appearance_;
    bool fillOn_;
    double previewValue_;
    std::optional<CodableColor> surfaceTone_;
    std::shared_ptr<platform::SimulatedAppearanceSource> appearanceSource_;
    std::unique_ptr<driving::StagePanel> panel_;
    std::vector<std::shared_ptr<driving::FixtureItemView>> items_;
    std::shared_ptr<const LeafExtentResolving> measurer_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace vorlane::probes::marks
