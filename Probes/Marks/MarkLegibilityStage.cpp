/*
 * Puts four bar items on a small panel with a chosen surface and turns what they draw into
 * contrast measurements. The constructor installs a simulated appearance, dresses the panel and
 * places the items. From then on marks() picks the marks by item position, render() draws the
 * panel's content into one picture, and measure() pairs that picture with each mark's geometry,
 * ink and plate. The free helpers bring rectangles out of nested views into the content's
 * coordinates and onto the picture's pixel grid. The appearance source is set on a shared object,
 * so stages must live one after another, not side by side.
 */
#include "Probes/Marks/MarkLegibilityStage.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/Leaf.h"
#include "Engine/Rendering/Contrast.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorlane::probes::marks {

namespace {

constexpr const char* previewAsset = "probe.legibility.preview";
constexpr const char* artworkAsset = "probe.legibility.artwork";
constexpr const char* windowSymbol = "macwindow";
// The frames in placeItems() count on this width: the last item ends at 432, which leaves 48
// points for freeSurfaceBand().
constexpr double stageWidth = 480;
constexpr double stageHeight = 96;

// Packs alpha into the top byte, then red, green and blue, each colour already multiplied by
// alpha. Full red at alpha 0.5 gives 127.5 for both channels, rounds to 128 and packs as
// 0x80800000.
std::uint32_t premultipliedPixel(double red, double green, double blue, double alpha) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    // Clamped before the products below, so that an alpha above 1 cannot brighten the colours.
    alpha = std::clamp(alpha, 0.0, 1.0);
    return channel(alpha) << 24 | channel(red * alpha) << 16 | channel(green * alpha) << 8 |
           channel(blue * alpha);
}

// One opaque grey in every pixel, so the surround of a mark drawn over the picture is a single
// known tone.
platform::Image greyPicture(double grey) {
    platform::Bitmap bitmap = platform::Bitmap::blank(64, 64, 1.0);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), premultipliedPixel(grey, grey, grey, 1));
    return platform::Image(std::move(bitmap));
}

CodableColor codableOf(const platform::SRGBColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

// Splits a layer colour into an opaque colour and a separate alpha: black at 0.4 becomes opaque
// black with alpha 0.4. A layer without a colour stays none, which is different from a fill of
// alpha 0.
std::optional<LegibilityFill> fillOfLayerColor(const std::optional<platform::SRGBColor>& color) {
    if (!color) {
        return std::nullopt;
    }
    return LegibilityFill{{color->red, color->green, color->blue, 1.0}, color->alpha};
}

// A view's frame is in its superview's coordinates, so the walk starts at the superview. The
// mark's view has to lie below the owner; otherwise the frame comes back unconverted.
platform::Rect frameInOwner(const StageMark& mark) {
    const platform::View* superview = mark.view->superview();
    if (!superview) {
        return mark.view->frame();
    }
    return rectInAncestor(*superview, mark.view->frame(), *mark.owner->asView());
}

// A leaf view draws text exactly when its layer carries some; the others draw a picture.
bool drawsText(const platform::View& view) {
    return view.layer()->model().text.has_value();
}

// Takes the first match in list order and skips null entries; null means that no leaf of the
// wanted sort exists, and callers then leave the mark out.
std::shared_ptr<const platform::View>
firstLeaf(const std::vector<std::shared_ptr<const platform::View>>& views, bool text) {
    for (const auto& view : views) {
        if (view && drawsText(*view) == text) {
            return view;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<const platform::View>> leavesOf(const driving::FixtureItemView& item) {
    return inspection::partsOf(item.view()).leaves;
}

// A caption's leaves are listed apart from the item's own, so a search through leavesOf() does not
// look at them.
std::vector<std::shared_ptr<const platform::View>>
captionLeavesOf(const driving::FixtureItemView& item) {
    return inspection::partsOf(item.view()).captionLeaves;
}

FlexBox centredRow(double gap, const FlexPadding& padding, std::vector<FlexChild> children) {
    FlexBox box;
    box.direction = Axis::row;
    box.gap = gap;
    box.padding = padding;
    box.align = CrossAlign::center;
    box.justify = MainAlign::center;
    box.children = std::move(children);
    return box;
}

FlexChild leafChild(double grow, Leaf leaf) {
    return FlexChild{grow, FlexContent::leaf(std::move(leaf))};
}

} // namespace

std::string SurfaceKind::reportName() const {
    switch (kind) {
    case Kind::solid:
        return "solid";
    case Kind::image:
        return "image";
    case Kind::material:
        return "material-" + materialKey;
    case Kind::systemFill:
        return "system-fill";
    }
    return "system-fill";
}

// The tone handed to the items when they are built. A solid surface gives its own colour and a
// material one fixed dark grey; an image or the system fill has no single tone to declare, so the
// items get none.
std::optional<CodableColor> surfaceToneOf(const SurfaceKind& surface) {
    switch (surface.kind) {
    case SurfaceKind::Kind::solid:
        return surface.color;
    case SurfaceKind::Kind::material:
        return CodableColor{0.12, 0.12, 0.12, 1};
    case SurfaceKind::Kind::image:
    case SurfaceKind::Kind::systemFill:
        return std::nullopt;
    }
    return std::nullopt;
}

platform::Image probeArtworkIcon() {
    // 32 points: a 4-point transparent margin, a light upper half and a dark lower half.
    platform::Bitmap bitmap = platform::Bitmap::blank(32, 32, 1.0);
    // Rows 4 to 15 become light and rows 16 to 27 dark, twelve of each; the pixels outside this 24
    // by 24 square stay as the blank bitmap left them.
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            const double grey = y < 16 ? 0.95 : 0.10;
            bitmap.setPixel(x, y, premultipliedPixel(grey, grey, grey, 1));
        }
    }
    return platform::Image(std::move(bitmap));
}

// Adds each level's frame origin less its bounds origin on the way up: a rect at (10, 5) in a view
// whose frame starts at (24, 20) and whose bounds start at zero lands at (34, 25). Only offsets
// are applied, so the size never changes. When the view is itself the ancestor, the rect is
// returned as it came.
platform::Rect rectInAncestor(const platform::View& view, const platform::Rect& rect,
                              const platform::View& ancestor) {
    platform::Rect converted = rect;
    for (const platform::View* at = &view; at && at != &ancestor; at = at->superview()) {
        // The top was reached without meeting the ancestor. The untouched input is returned, not
        // the half-converted rect, and the caller gets no other sign of it.
        if (!at->superview()) {
            return rect;
        }
        const platform::Rect frame = at->frame();
        const platform::Rect bounds = at->bounds();
        converted = converted.offsetBy(frame.minX() - bounds.minX(), frame.minY() - bounds.minY());
    }
    return converted;
}

// The colour a mark says it draws with, read from the layers and not from pixels. The ring is
// tested first because its mark carries the owner's whole view, which is no text or picture leaf.
std::optional<CodableColor> declaredInk(const StageMark& mark) {
    if (mark.ring) {
        const auto ring = inspection::layersOf(mark.owner->view()).focusRing;
        const auto border = ring ? ring->model().borderColor : std::nullopt;
        return border ? std::optional(codableOf(*border)) : std::nullopt;
    }
    if (const auto& text = mark.view->layer()->model().text) {
        return codableOf(text->color);
    }
    // A picture has no colour property to read, so its ink is derived from the view, with the
    // mark's floor as an input; none is a possible answer.
    const auto ink = inspection::markInkOf(*mark.view, mark.floor);
    return ink ? std::optional(ink->color) : std::nullopt;
}

// The plate the legibility pass left under a mark, looked up in a different place for each sort: a
// layer of its own for the ring, the enclosing strip for a caption, the owner's list of plates for
// the rest.
std::optional<LegibilityFill> solvedFill(const StageMark& mark) {
    if (mark.ring) {
        const auto fill = inspection::layersOf(mark.owner->view()).focusRingFill;
        // A hidden layer may still hold a border colour from earlier, so hidden has to count as no
        // fill.
        if (!fill || fill->model().hidden) {
            return std::nullopt;
        }
        // The ring's fill is itself a stroke, hence the border colour and not the background
        // colour.
        return fillOfLayerColor(fill->model().borderColor);
    }
    if (mark.caption) {
        const platform::View* strip = mark.view->superview();
        return strip ? fillOfLayerColor(strip->layer()->model().backgroundColor) : std::nullopt;
    }
    // The first plate that touches the mark's frame wins. Both frames are compared as they stand,
    // so they must be in the same coordinate space.
    for (const auto& placed : inspection::layersOf(mark.owner->view()).legibilityFillPlates) {
        if (placed.plate && placed.plate->model().frame.intersects(mark.view->frame())) {
            return fillOfLayerColor(placed.plate->model().backgroundColor);
        }
    }
    return std::nullopt;
}

// Widens the rectangle outwards to whole pixels of the picture and draws the view alone over
// exactly that area, so that a pixel of the drawing matches a pixel of the picture. At two pixels
// per point, an x range of 10.3 to 20.2 becomes pixels 20 to 41, that is 10 to 20.5 points. None
// means an empty view or picture, no whole pixel covered, or an empty drawing.
std::optional<AlignedDrawing> drawingOnPictureGrid(const platform::View& view,
                                                   const platform::Rect& rectInPicture,
                                                   const SampleFrame& picture) {
    const platform::Rect& b = picture.bounds;
    // Written as a negated comparison so that a width or height that is not a number is turned
    // away along with zero, before the divisions below.
    if (view.bounds().isEmpty() || picture.image.isEmpty() || !(b.width() > 0) ||
        !(b.height() > 0)) {
        return std::nullopt;
    }
    const double sx = picture.image.width / b.width();
    const double sy = picture.image.height / b.height();
    // Whole pixels of the picture, rows counted from its top; a hair of tolerance keeps an edge
    // that lies on the grid from taking in a pixel more.
    constexpr double hair = 1e-6;
    const double x0 = std::floor(sx * (rectInPicture.minX() - b.minX()) + hair);
    const double x1 = std::ceil(sx * (rectInPicture.maxX() - b.minX()) - hair);
    // Points count upwards and rows downwards, so the rectangle's top edge gives the first row.
    // With a top of 96 and a scale of 2, a rectangle from 20 to 76 covers rows 40 to 152.
    const double y0 = std::floor(sy * (b.maxY() - rectInPicture.maxY()) + hair);
    const double y1 = std::ceil(sy * (b.maxY() - rectInPicture.minY()) - hair);
    if (!(x1 > x0) || !(y1 > y0)) {
        return std::nullopt;
    }
    // The way back to points. The origin is the lower edge, so it comes from the last row: 96 -
    // 152 / 2 = 20, with a height of 56.
    const platform::Rect aligned{{b.minX() + x0 / sx, b.maxY() - y1 / sy},
                                 {(x1 - x0) / sx, (y1 - y0) / sy}};
    // The same rectangle in the view's own bounds.
    const platform::Rect inBounds = aligned.offsetBy(view.bounds().minX() - rectInPicture.minX(),
                                                     view.bounds().minY() - rectInPicture.minY());
    // The snapshot takes one scale for both directions, so the rows line up only if the picture
    // has the same scale down as across.
    platform::Bitmap drawing = view.snapshot(inBounds, sx);
    if (drawing.isEmpty()) {
        return std::nullopt;
    }
    return AlignedDrawing{std::move(drawing), aligned};
}

// Goes from leaf to owner to container in two steps, then tries to settle on the picture's grid.
MarkGeometry geometryOf(const StageMark& mark, const platform::View& container,
                        const SampleFrame& picture) {
    MarkGeometry geometry;
    geometry.name = mark.name;
    geometry.floor = mark.floor;
    geometry.viewRect = rectInAncestor(*mark.owner->asView(), frameInOwner(mark), container);
    // Rectangle and coverage must change together, since the drawing fits the aligned rectangle
    // only. Without a drawing the exact rectangle stays and the coverage is left unset.
    if (auto aligned = drawingOnPictureGrid(*mark.view, geometry.viewRect, picture)) {
        geometry.viewRect = aligned->rect;
        geometry.coverage = std::move(aligned->drawing);
    }
    geometry.declaredInk = declaredInk(mark);
    geometry.plate = solvedFill(mark);
    return geometry;
}

// The ring belongs to the whole item, so the owner's bounds are converted and no drawing of a leaf
// is taken.
RingGeometry ringGeometryOf(const StageMark& mark, const platform::View& container) {
    RingGeometry ring;
    ring.name = mark.name;
    ring.floor = mark.floor;
    const auto owner = mark.owner->asView();
    ring.ownerRect = rectInAncestor(*owner, owner->bounds(), container);
    ring.declaredInk = declaredInk(mark);
    ring.plate = solvedFill(mark);
    return ring;
}

MarkLegibilityStage::MarkLegibilityStage(platform::AppearanceName appearance,
                                         const SurfaceKind& surface, bool fillOn,
                                         double previewValue)
    : appearance_(appearance), fillOn_(fillOn), previewValue_(previewValue) {
    // The simulated appearance goes in before the panel and the items exist, so that they are
    // created under it and not under the system's own.
    appearanceSource_ = std::make_shared<platform::SimulatedAppearanceSource>();
    appearanceSource_->setAppearance(appearance);
    platform::SystemAppearance::shared().setSource(appearanceSource_);
    measurer_ = inspection::leafMeasurer(mainScreenBackingScale());

    const std::optional<platform::Screen> screen = platform::QtScreens().main();
    // Without a screen the stage's own size stands in, and the centring below then gives an origin
    // of zero. On a 1440 by 900 screen at the origin the stage starts at (480, 402).
    const platform::Rect screenFrame =
        screen ? screen->frame : platform::Rect{{0, 0}, {stageWidth, stageHeight}};
    const ScreenMetrics metrics{screenFrame, screen ? screen->visibleFrame : screenFrame};
    const platform::Rect stageRect{
        {screenFrame.midX() - stageWidth / 2, screenFrame.midY() - stageHeight / 2},
        {stageWidth, stageHeight}};
    panel_ = std::make_unique<driving::StagePanel>(
        DockEdge{Orientation::horizontal, CrossSide::end}, metrics, stageHeight);
    panel_->showAt(stageRect);
    // Tone and surface come before placeItems(): makeItem() copies the tone into each item, and an
    // item that reads its background should find the surface already there.
    surfaceTone_ = surfaceToneOf(surface);
    wear(surface);
    placeItems();
}

// Items and panel are taken down while the simulated appearance still holds; only then is the
// shared source cleared.
MarkLegibilityStage::~MarkLegibilityStage() {
    tearDown();
    platform::SystemAppearance::shared().setSource(nullptr);
}

void MarkLegibilityStage::wear(const SurfaceKind& surface) {
    switch (surface.kind) {
    case SurfaceKind::Kind::solid:
        panel_->wearSolid(surface.color);
        return;
    case SurfaceKind::Kind::image:
        panel_->wearImage(surface.color, {stageWidth, stageHeight});
        return;
    case SurfaceKind::Kind::material:
        // A material with no realizer here is measured as its fallback: nothing installed.
    case SurfaceKind::Kind::systemFill:
        panel_->wearNothing();
        return;
    }
}

// Items get their preview picture and surface tone at construction, so they are rebuilt, after
// both values and the surface have changed. Panel, appearance and fill setting stay. Marks fetched
// earlier refer to the removed views and have to be fetched again.
void MarkLegibilityStage::resurface(const SurfaceKind& surface, double previewValue) {
    previewValue_ = previewValue;
    surfaceTone_ = surfaceToneOf(surface);
    wear(surface);
    for (const auto& item : items_) {
        item->asView()->removeFromSuperview();
    }
    items_.clear();
    placeItems();
}

std::shared_ptr<driving::FixtureItemView>
MarkLegibilityStage::makeItem(const std::string& identity,
                              const std::optional<FlexBox>& overlayCaption) {
    const platform::Image preview = greyPicture(previewValue_);
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{identity};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6;
    parameters.fillCornerRoundness = 0.5;
    parameters.measurer = measurer_;
    parameters.imageSlot = 44;
    parameters.overlayCaption = overlayCaption;
    parameters.drawsLegibilityFill = fillOn_;
    parameters.surfaceTone = surfaceTone_;
    // The item views hold the stage weakly: once it is gone they read no pixels.
    std::weak_ptr<int> alive = lifetime_;
    parameters.readBackgroundPixels =
        [alive, this](platform::Rect rectInWindow) -> std::optional<platform::Bitmap> {
        // The lifetime test must come first: the lambda holds a plain pointer to the stage, and
        // reading panel_ through it after the stage has gone would be invalid.
        if (alive.expired() || !panel_) {
            return std::nullopt;
        }
        // Items ask in window coordinates while the panel is asked in those of its content. If the
        // content cannot be read, this stays empty and the item gets no pixels.
        std::optional<platform::Rect> inContent;
        readContainer([&](const platform::View& content) {
            inContent = content.convertFromWindow(rectInWindow);
        });
        return inContent ? panel_->backgroundPixels(*inContent) : std::nullopt;
    };
    // The preview is captured by value, so an item keeps the grey it was built with even after
    // previewValue_ changes. Any asset name other than the artwork's resolves to that preview.
    parameters.resolveImage = [preview](const ImageRef& ref) -> std::optional<platform::Image> {
        if (const auto* asset = ref.as<ImageRef::Asset>()) {
            if (asset->name == artworkAsset) {
                return probeArtworkIcon();
            }
            return preview;
        }
        if (const auto* symbol = ref.as<ImageRef::SystemSymbol>()) {
            return inspection::symbolArtwork(symbol->name);
        }
        return std::nullopt;
    };
    return std::make_shared<driving::FixtureItemView>(std::move(parameters));
}

void MarkLegibilityStage::placeItems() {
    const FlexPadding none{};
    const FlexBox labelled =
        centredRow(4, FlexPadding{4, 4, 4, 4},
                   {leafChild(0, Leaf::image(ImageRef::systemSymbol(windowSymbol))),
                    leafChild(0, Leaf::label("Vorlane"))});
    const FlexBox focused =
        centredRow(0, none, {leafChild(0, Leaf::image(ImageRef::systemSymbol(windowSymbol)))});
    const FlexBox captioned =
        centredRow(0, none, {leafChild(1, Leaf::image(ImageRef::asset(previewAsset)))});
    const FlexBox caption =
        centredRow(8, FlexPadding{4, 4, 2, 2},
                   {leafChild(0, Leaf::image(ImageRef::asset(artworkAsset), 12)),
                    leafChild(0, Leaf::label("Caption"))});
    const FlexBox artwork =
        centredRow(0, none, {leafChild(0, Leaf::image(ImageRef::asset(artworkAsset)))});

    const auto build = [this](const std::string& identity, const FlexBox& box,
                              const std::optional<FlexBox>& overlay, const platform::Rect& frame) {
        auto item = makeItem(identity, overlay);
        item->setFrame(frame);
        ResolvedBox resolved;
        resolved.box = box;
        item->applyBox(resolved);
        return item;
    };
    // The items stand 24 points apart: 24 to 136, 160 to 216, 240 to 352 and 376 to 432. The
    // fourth reads the third's frame, so the third has to be built first.
    auto first = build("probe.legibility.labelled", labelled, std::nullopt, {{24, 20}, {112, 56}});
    auto second = build("probe.legibility.focused", focused, std::nullopt, {{160, 20}, {56, 56}});
    auto third = build("probe.legibility.captioned", captioned, caption, {{240, 20}, {112, 56}});
    auto fourth = build("probe.legibility.artwork", artwork, std::nullopt,
                        {{third->asView()->frame().maxX() + 24, 20}, {56, 56}});
    second->focusByKeyboard();
    // marks(), artworkMark() and captionArtworkMark() find items by their place in this list, so a
    // change of order here must be made there too.
    items_ = {first, second, third, fourth};
    for (const auto& item : items_) {
        panel_->addToContent(item->asView());
        item->repaintForAppearance();
    }
    // A second loop, so that layout starts only once all the items are in the panel.
    for (const auto& item : items_) {
        item->layoutSubtreeIfNeeded();
    }
}

// Callers capture locals by reference and use them right after the call, so the reader has to run
// before this returns. They start from an empty value, which is what remains if the content could
// not be read.
bool MarkLegibilityStage::readContainer(
    const std::function<void(const platform::View&)>& read) const {
    return panel_ && panel_->readContent(read);
}

// A leaf that is not found is left out, so the list may be shorter than four, and after tearDown()
// it is empty. Text is held to the text floor, the icon and the ring to the non-text floor.
std::vector<StageMark> MarkLegibilityStage::marks() const {
    std::vector<StageMark> found;
    if (items_.size() < 3) {
        return found;
    }
    const auto& labelled = items_[0];
    const auto& focused = items_[1];
    const auto& captioned = items_[2];
    if (auto label = firstLeaf(leavesOf(*labelled), true)) {
        found.push_back({"label", label, labelled, Contrast::textFloor, false, false});
    }
    if (auto icon = firstLeaf(leavesOf(*labelled), false)) {
        found.push_back({"icon", icon, labelled, Contrast::nonTextFloor, false, false});
    }
    found.push_back(
        {"focus-ring", focused->asView(), focused, Contrast::nonTextFloor, true, false});
    if (auto text = firstLeaf(captionLeavesOf(*captioned), true)) {
        found.push_back({"caption", text, captioned, Contrast::textFloor, false, true});
    }
    return found;
}

// Kept out of marks(), so measure() does not include the artwork; a caller has to ask for it.
std::optional<StageMark> MarkLegibilityStage::artworkMark() const {
    if (items_.size() < 4) {
        return std::nullopt;
    }
    if (auto view = firstLeaf(leavesOf(*items_[3]), false)) {
        return StageMark{"artwork", view, items_[3], Contrast::nonTextFloor, false, false};
    }
    return std::nullopt;
}

std::optional<StageMark> MarkLegibilityStage::captionArtworkMark() const {
    if (items_.size() < 3) {
        return std::nullopt;
    }
    // The caption flag set below sends solvedFill() to the strip around the artwork instead of the
    // item's plates.
    if (auto view = firstLeaf(captionLeavesOf(*items_[2]), false)) {
        return StageMark{"caption-artwork", view, items_[2], Contrast::nonTextFloor, false, true};
    }
    return std::nullopt;
}

// The window background in the stage's own appearance, forced opaque; render() hands it on with
// each picture.
CodableColor MarkLegibilityStage::surfaceColor() const {
    const platform::SRGBColor background =
        platform::systemColor(platform::SystemColor::windowBackground, appearance_);
    return {background.red, background.green, background.blue, 1};
}

// A strip of surface that no item covers, 4 points clear of the last item and of the content's
// edge. With content 480 by 96 from the origin it starts at 432 + 4 = 436 and is 480 - 4 - 436 =
// 40 wide, with y from 40 to 56. Less than one point of width gives none.
std::optional<platform::Rect> MarkLegibilityStage::freeSurfaceBand() const {
    if (items_.empty()) {
        return std::nullopt;
    }
    const platform::Rect bounds = panel_->contentBounds();
    const double x = items_.back()->asView()->frame().maxX() + 4;
    const double width = bounds.maxX() - 4 - x;
    if (!(width >= 1)) {
        return std::nullopt;
    }
    return platform::Rect{{x, bounds.midY() - 8}, {width, 16}};
}

// Asks the panel through the same call the items' background reader uses, here for the whole
// content.
bool MarkLegibilityStage::readsOwnPixels() const {
    return panel_ && panel_->backgroundPixels(panel_->contentBounds()).has_value();
}

void MarkLegibilityStage::reapplyLegibility() {
    for (const auto& item : items_) {
        item->applyLegibility();
    }
}

// Lays the items out first, so that the picture and the frames read after it agree. An unreadable
// content and an empty drawing both give none.
std::optional<SampleFrame> MarkLegibilityStage::render() const {
    for (const auto& item : items_) {
        item->layoutSubtreeIfNeeded();
    }
    std::optional<SampleFrame> frame;
    readContainer([&](const platform::View& content) {
        platform::Bitmap picture = inspection::drawingOf(content);
        if (!picture.isEmpty()) {
            frame = SampleFrame{std::move(picture), content.bounds(), surfaceColor()};
        }
    });
    return frame;
}

// All marks are measured on one picture, in the order of marks(). Without a picture the result is
// empty, which a caller must not take for a pass.
std::vector<MarkMeasurement>
MarkLegibilityStage::measure(const std::optional<std::filesystem::path>& folder,
                             const std::string& tag) const {
    const std::optional<SampleFrame> frame = render();
    if (!frame) {
        return {};
    }
    if (folder) {
        // Evidence is a by-product: if the encoding fails, the file is skipped and the measuring
        // goes on.
        if (const auto png = platform::pngBytes(frame->image)) {
            writeProbeEvidence(*folder, "legibility-" + tag + ".png", *png);
        }
    }
    std::vector<MarkMeasurement> measured;
    readContainer([&](const platform::View& content) {
        for (const StageMark& mark : marks()) {
            // The free function needs its namespace spelled out, because inside this member the
            // plain name measure finds the member itself.
            measured.push_back(mark.ring
                                   ? measureRing(*frame, ringGeometryOf(mark, content))
                                   : marks::measure(*frame, geometryOf(mark, content, *frame)));
        }
    });
    return measured;
}

int MarkLegibilityStage::distinctLuminanceCount(int limit) const {
    const std::optional<SampleFrame> frame = render();
    return frame ? distinctLuminances(*frame, limit, frame->bounds) : 0;
}

// Leaves the panel in place but hidden and the item list empty, so a second call, such as the
// destructor's, finds no items to remove.
void MarkLegibilityStage::tearDown() {
    for (const auto& item : items_) {
        item->asView()->removeFromSuperview();
    }
    items_.clear();
    if (panel_) {
        panel_->hide();
    }
}

} // namespace vorlane::probes::marks
