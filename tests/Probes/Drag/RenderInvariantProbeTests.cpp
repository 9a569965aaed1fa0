// The render invariant verdict and the hover legs' geometry: every leg must have run and seen
// nothing of the dragged item; a leg that could not run fails the verdict even beside legs that
// measured 0; each variant's target lies where its leg says, on either axis.
#include "Probes/Drag/RenderInvariantProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::RenderInvariantChecks {
namespace {

TEST(RenderInvariantChecks, EveryLegMustRunAndSeeNothing) {
    struct Case {
        const char* name;
        std::vector<LegResult> legs;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"all zero", {{"reorder", 0}, {"join", 0}, {"limbo-offbar", 0}}, true},
        {"one drawn", {{"reorder", 0}, {"join", 1}, {"limbo-offbar", 0}}, false},
        {"drawn twice", {{"reorder", 2}}, false},
        {"a leg could not run", {{"reorder", 0}, {"xgroup", -1}, {"limbo-offbar", 0}}, false},
        {"no leg ran", {{"reorder", -1}, {"join", -1}}, false},
        {"no legs", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(invariantHeld(c.legs), c.passes) << c.name;
    }
    EXPECT_EQ(legDetail({{"reorder", 0}, {"xgroup", -1}, {"limbo-offbar", 1}}),
              "reorder=0 xgroup=-1 limbo-offbar=1");
}

TEST(RenderInvariantChecks, EachVariantMovesToItsOwnPoint) {
    const platform::Rect target{{100, 10}, {40, 20}};
    const platform::Point start{5, 5};
    struct Case {
        HoverVariant variant;
        bool vertical;
        platform::Point expected;
        int moves;
    };
    const std::vector<Case> cases = {
        {HoverVariant::pastNeighbour, false, {148, 20}, 3},
        {HoverVariant::pastNeighbour, true, {120, 38}, 3},
        {HoverVariant::beforeNeighbour, false, {96, 20}, 4},
        {HoverVariant::beforeNeighbour, true, {120, 6}, 4},
        {HoverVariant::onCentreFour, false, {120, 20}, 4},
        {HoverVariant::onCentreFive, true, {120, 20}, 5},
        {HoverVariant::exit, false, start, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hoverTarget(c.variant, target, start, c.vertical), c.expected)
            << static_cast<int>(c.variant) << " vertical=" << c.vertical;
        EXPECT_EQ(hoverMoves(c.variant), c.moves) << static_cast<int>(c.variant);
    }
}

} // namespace
} // namespace vorlane::probes::RenderInvariantChecks
