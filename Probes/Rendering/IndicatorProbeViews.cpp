// The indicator probes' item views and number texts.
#include "Probes/Rendering/IndicatorProbeViews.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Screens.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/IdentityGrammar.h"

namespace vorlane::probes {

inspection::IndicatorBand indicatorProbeBand(const DockEdge& edge, bool towardCenter) {
    inspection::IndicatorBand band;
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

driving::FixtureItem indicatorProbeItem(const std::string& identity,
                                        std::optional<inspection::IndicatorBand> band) {
    const platform::QtScreens screens;
    const auto screen = screens.main();
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{identity};
    parameters.section = std::string(primarySectionAffinity);
    parameters.measurer = inspection::leafMeasurer(screen ? screen->backingScale : 1.0);
    parameters.imageSlot = 44;
    parameters.fillCornerRadius = 6;
    parameters.hoverEffect = HoverEffect::standard;
    parameters.drawsLegibilityFill = true;
    parameters.badgeSize = BadgeDraw::BadgeSize::medium;
    parameters.badgeArrangement = BadgeArrangement::corner;
    parameters.band = band;
    return parameters;
}

std::shared_ptr<driving::FixtureItemView>
layOutActiveProbeItem(driving::FixtureItem item, const FlexBox& box, platform::Size size) {
    platform::assertMainThread("IndicatorProbeViews.layOutActiveProbeItem");
    auto view = std::make_shared<driving::FixtureItemView>(std::move(item));
    view->setFrame({{0, 0}, size});
    BoxDecoration decoration;
    decoration.opacity = 1;
    view->applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->makeActive();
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
