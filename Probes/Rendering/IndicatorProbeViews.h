// The item views the indicator probes measure: built outside any bar in the look the bar gives
// its items (the label font and screen scale of the bar, a 44-point image slot, the ordinary
// hover, legibility and badge settings), marked active and laid out at once, so what their
// layout pass draws can be read straight from their layers. Also the texts the probes print
// their measurements in.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::probes {

// A dot band 8 points thick on `edge`, without multiplicity marks, its mark the whole band
// (clamped to the 4-point maximum), not aligned to the icon.
inspection::IndicatorBand indicatorProbeBand(const DockEdge& edge, bool towardCenter);

// A probe item: `identity`, no capability keys or traits, the primary section, the bar's
// measurer for the main screen's scale (1 without a screen), image slot 44, corner radius 6,
// hover on, legibility fill drawn, medium corner badges without looks or colours, and `band`.
driving::FixtureItem indicatorProbeItem(const std::string& identity,
                                        std::optional<inspection::IndicatorBand> band);

// The view at the origin with `size`, given `box` with an opaque decoration and no treatments,
// marked active and laid out.
std::shared_ptr<driving::FixtureItemView>
layOutActiveProbeItem(driving::FixtureItem item, const FlexBox& box, platform::Size size);

// "0.0", "0.5", "-6.0": the shortest text that reads back as the same number.
std::string probeNumberText(double value);
// "(x, y, width, height)" in the same form.
std::string probeRectText(const platform::Rect& rect);

} // namespace vorlane::probes
