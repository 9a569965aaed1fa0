// The multiplicity slot run check: an item view standing for several windows draws a run of
// places along its indicator band, one per window, in the primary tone for the active window and
// the recessive tone for the others, spread evenly and rounded as dots, or one divided bar
// rounded at its ends only as segments; a crowded run falls back to a track with the active
// window's share, a long run of dots is capped by a wider marker or a numeral naming the rest,
// and a single window or the count style keeps the single mark. Twenty-four scenarios build item
// views off screen, read back their slot layers, single mark and numeral, and print one line of
// details; each view can also be drawn as evidence.
#pragma once

#include "Engine/Geometry/IndicatorStyles.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace driving {
class FixtureItemView;
} // namespace driving
} // namespace vorlane

namespace vorlane::probes::marks {

inline constexpr std::string_view slotRunVariable = "VORLANE_PROBE_SLOT_RUN";
inline constexpr std::string_view slotRunEvidenceVariable = "VORLANE_PROBE_SLOT_RUN_PNG_DIR";
inline constexpr std::string_view slotRunTag = "SLOT-RUN-1";

// The arguments of a fixture view; the defaults are the scenarios' own.
struct SlotRunFixture {
    ActiveIndicatorStyle style = ActiveIndicatorStyle::dot;
    MultiplicityStyle multiplicity = MultiplicityStyle::dots;
    std::int64_t windows = 0;
    std::optional<std::int64_t> activeIndex;
    bool isActive = true;
    MultiplicityOverflow overflow = MultiplicityOverflow::simple;
    SegmentDivisionStyle division = SegmentDivisionStyle::fit;
    double thickness = 8;
    double minimumWidth = 72;
    double imageSlot = 44;
};

// The view, max(minimum width, image slot) by 44 points with one image leaf, laid out.
std::shared_ptr<driving::FixtureItemView> makeSlotRunView(const SlotRunFixture& fixture);

// What the scenarios read of one slot: its frame, ink and corner mask.
struct SlotReading {
    platform::Rect frame;
    std::optional<platform::SRGBColor> color;
    std::uint8_t corners = 0;
};

// The run's length the bar would give the icon: the larger of 8 and the rounded product of the
// icon's width and 0.45.
double expectedBarLength(double iconWidth);
// The capacity of an icon span with 4-point slots: max(0, floor((span + 4) / 8)).
std::int64_t slotCapacity(double span);

// The divided run's detail and condition (rows 8 to 10) from its slots, the icon's width and the
// single mark's hidden flag: four separated segments, the third in the primary tone, rounded at
// the run's two ends only.
struct SlotRunDetail {
    std::string text;
    bool passed = false;
};
SlotRunDetail dividedDetail(std::string_view styleWord, const std::vector<SlotReading>& slots,
                            double iconWidth, bool singleMarkHidden,
                            const platform::SRGBColor& primary);

// "OK|FAIL SLOT-RUN-1 " and the details joined by "; ".
std::string slotRunVerdict(bool passed, const std::vector<std::string>& details);

void runSlotRunProbe(const ProbeRun& run);

} // namespace vorlane::probes::marks
