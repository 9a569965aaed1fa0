// The indicator probes' item views and number texts.
#include "Probes/Rendering/IndicatorProbeViews.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Screens.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/IdentityGrammar.h"

namespace vorlane::probes {

BoxItemView::ActiveIndicatorBand indicatorProbeBand(const DockEdge& edge, bool towardCenter) {
    BoxItemView::ActiveIndicatorBand band;
    band.thickness = 8;
    band.edge = edge;
    band.style = ActiveIndicatorStyle::dot;
    band.overflow = MultiplicityOverflow::simple;
    band.multiplicity = MultiplicityStyle::off;
    band.segmentDivision = SegmentDivisionStyle::fit;
    band.towardCenter = towardCenter;
    band.alignsToIcon = false;
    band.barWidthFraction = 0;
    band.thicknessFraction = 1;
    return band;
}

BoxItemView::Parameters
indicatorProbeItemParameters(const std::string& identity,
                             std::optional<BoxItemView::ActiveIndicatorBand> band) {
    const platform::QtScreens screens;
    const auto screen = screens.main();
    BoxItemView::Parameters parameters;
    parameters.identity = ItemIdentity{identity};
    parameters.section = std::string(primarySectionAffinity);
    parameters.measurer = inspection::leafMeasurer(screen ? screen->backingScale : 1.0);
    parameters.imageSlot = 44;
    parameters.fillCornerRadius = 6;
    parameters.hoverEffect = HoverEffect::standard;
    parameters.drawsLegibilityFill = true;
    parameters.badgeSize = BadgeDraw::BadgeSize::medium;
    parameters.badgeArrangement = BadgeArrangement::corner;
    parameters.activeIndicatorBand = band;
    return parameters;
}

std::shared_ptr<BoxItemView> layOutActiveProbeItem(BoxItemView::Parameters parameters,
                                                   const FlexBox& box, platform::Size size) {
    platform::assertMainThread("IndicatorProbeViews.layOutActiveProbeItem");
    auto view = BoxItemView::make(std::move(parameters));
    view->setFrame({{0, 0}, size});
    BoxDecoration decoration;
    decoration.opacity = 1;
    view->applyResolvedBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    if (!view->isActive()) {
        view->setActive(true);
        view->setNeedsLayout(true);
    }
    view->layoutSubtreeIfNeeded();
    return view;
}

std::string probeNumberText(double value) {
    return platform::formatDouble(value);
}

std::string probeRectText(const platform::Rect& rect) {
    return "(" + probeNumberText(rect.minX()) + ", " + probeNumberText(rect.minY()) + ", " +
           probeNumberText(rect.width()) + ", " + probeNumberText(rect.height()) + ")";
}

} // namespace vorlane::probes
