// The panel surface opacity verdict: the first failing leg in the order A to P is named whatever
// fails after it, a leg that could not measure neither passes nor fails but is listed, a modal
// alert fails a run whose legs all held, and a tint sweep moves toward the colour only with two or
// more distances each at most 0.01 above the one before.
#include "Probes/Panel/PanelSurfaceOpacityProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace PanelSurfaceOpacity;

std::vector<LegOutcome> allPassing() {
    std::vector<LegOutcome> legs;
    for (char leg = 'A'; leg <= 'P'; ++leg) {
        legs.push_back({leg, true, std::nullopt});
    }
    return legs;
}

TEST(PanelSurfaceOpacityVerdict, NamesTheFirstFailingLegInOrder) {
    auto legs = allPassing();
    legs['K' - 'A'].passed = false;
    legs['C' - 'A'].passed = false;
    const auto verdict = verdictOf(legs, true, {"A x", "modal=true"});
    EXPECT_EQ(verdict.status, 1);
    EXPECT_EQ(verdict.line, "FAIL PANEL-SURFACE-OPACITY " + std::string(failureText('C')) +
                                " [A x | modal=true]");
    EXPECT_EQ(failureText('C'),
              "leg C: a shape cutting a corner out of the panel let the panel go opaque");
}

TEST(PanelSurfaceOpacityVerdict, AnUnmeasuredLegIsListedAndAModalAlertFails) {
    auto legs = allPassing();
    legs['I' - 'A'] = {'I', false, std::string("no offered material is measurable")};
    const auto passed = verdictOf(legs, false, {"A x", "modal=false"});
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.line,
              "OK PANEL-SURFACE-OPACITY no surface stops the bar blending while anything reaches "
              "the eye through it, every cut corner keeps the blend, and a swap takes the decision "
              "again unmeasured=I(no offered material is measurable) [A x | modal=false]");
    const auto whole = verdictOf(allPassing(), false, {"modal=false"});
    EXPECT_TRUE(whole.line.ends_with("takes the decision again [modal=false]")) << whole.line;
    const auto modal = verdictOf(legs, true, {"modal=true"});
    EXPECT_EQ(modal.status, 1);
    EXPECT_EQ(modal.line,
              "FAIL PANEL-SURFACE-OPACITY a blocking alert stood on the path [modal=true]");
}

TEST(PanelSurfaceOpacitySweep, MovesTowardTheColourWithinTheSlack) {
    struct Case {
        const char* name;
        std::vector<double> distances;
        bool toward;
    };
    const std::vector<Case> cases = {
        {"falling", {81.7, 61.2, 40.6, 20.4, 0.0}, true},
        {"level within the slack", {10.0, 10.005, 10.0}, true},
        {"rising past the slack", {10.0, 10.02}, false},
        {"one distance", {5.0}, false},
        {"none", {}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(monotonicToward(each.distances), each.toward) << each.name;
    }
}

} // namespace
} // namespace vorlane::probes
