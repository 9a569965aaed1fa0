// The badge probes' item views and canvas.
#include "Probes/Rendering/BadgeProbeItems.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/UI/Images.h"
#include "Probes/Seam/BarReadings.h"

#include <utility>

namespace vorlane::probes {

namespace {

using End = BadgeCorner::AxisEnd;

} // namespace

const std::array<NamedBadgeCorner, 4>& namedBadgeCorners() {
    static const std::array<NamedBadgeCorner, 4> corners = {{
        {"end-end", {End::end, End::end}},
        {"end-start", {End::end, End::start}},
        {"start-end", {End::start, End::end}},
        {"start-start", {End::start, End::start}},
    }};
    return corners;
}

std::shared_ptr<driving::FixtureItemView>
makeBadgedItemView(const std::string& identity, std::vector<CodableBadge> badges, double side,
                   double slot, double backingScale, BadgeItemImages resolveImage,
                   std::optional<ImageRef> leafImage) {
    driving::FixtureItem p;
    p.identity = ItemIdentity{identity};
    p.section = std::string(builtin::primarySection);
    p.measurer = inspection::leafMeasurer(backingScale);
    p.imageSlot = slot;
    p.fillCornerRadius = 6;
    p.hoverEffect = HoverEffect::standard;
    p.drawsLegibilityFill = true;
    p.badgeSize = BadgeDraw::BadgeSize::medium;
    p.badgeArrangement = BadgeArrangement::corner;
    if (resolveImage) {
        p.resolveImage = std::move(resolveImage);
    } else {
        p.resolveImage = [slot](const ImageRef&) {
            return platform::Symbols::image("app", slot, 1.0);
        };
    }
    auto view = std::make_shared<driving::FixtureItemView>(std::move(p));
    FlexBox box;
    box.children.push_back(FlexChild{
        0, FlexContent::leaf(Leaf::image(leafImage ? *leafImage : ImageRef::systemSymbol("app")))});
    BoxDecoration decoration;
    decoration.opacity = 1;
    decoration.badges = std::move(badges);
    view->applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->setFrame({{0, 0}, {side, side}});
    view->layoutSubtreeIfNeeded();
    return view;
}

std::shared_ptr<driving::FixtureItemView>
makeCornerBadgeItemView(const std::string& identity, const CodableBadge& badge, double side,
                        double slot, BadgeItemImages resolveImage,
                        std::optional<ImageRef> leafImage) {
    // No screen is asked: the probes draw at one pixel per point.
    std::vector<CodableBadge> badges{badge};
    return makeBadgedItemView(identity, std::move(badges), side, slot, 1.0, std::move(resolveImage),
                              std::move(leafImage));
}

std::shared_ptr<platform::View> makeWhiteCanvas(platform::Size size) {
    auto canvas = std::make_shared<platform::View>(platform::Rect{{0, 0}, size});
    canvas->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
    return canvas;
}

platform::Rect rectInAncestor(const platform::View& view, const platform::Rect& rect,
                              const platform::View& ancestor) {
    return ancestor.convertFromWindow(view.convertToWindow(rect));
}

} // namespace vorlane::probes
