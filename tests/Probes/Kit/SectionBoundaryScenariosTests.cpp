// The section boundary probe's scenarios, held against the renderer they are run through.
#include "Probes/Kit/SectionBoundaryScenarios.h"

#include "Hosting/Settings/SectionBoundaryRenderer.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(SectionBoundaryScenariosTest, ThreeScenariosOfTwoFramesInTheirOrder) {
    const auto& scenarios = sectionBoundaryScenarios();
    ASSERT_EQ(scenarios.size(), 3u);
    EXPECT_EQ(scenarios[0], (SectionBoundaryScenario{
                                "on", {"launchers", "primary"}, SectionBoundaryStyle::line, true}));
    EXPECT_EQ(scenarios[1],
              (SectionBoundaryScenario{
                  "off", {"launchers", "primary"}, SectionBoundaryStyle::hidden, false}));
    EXPECT_EQ(scenarios[2],
              (SectionBoundaryScenario{
                  "intermingled", {"primary", "primary"}, SectionBoundaryStyle::line, false}));
}

TEST(SectionBoundaryScenariosTest, EachExpectationIsWhatTheRendererDrawsForItsRow) {
    const std::vector<platform::Rect> frames = {{{0, 0}, {40, 40}}, {{52, 0}, {40, 40}}};
    for (const auto& scenario : sectionBoundaryScenarios()) {
        ASSERT_EQ(scenario.sections.size(), frames.size()) << scenario.name;
        const auto marks = SectionBoundaryRenderer::marks(
            frames, scenario.sections, Orientation::horizontal, 48, scenario.style, 2);
        ASSERT_EQ(marks.size(), 1u) << scenario.name;
        EXPECT_EQ(marks[0].has_value(), scenario.expectVisible) << scenario.name;
    }
}

TEST(SectionBoundaryScenariosTest, TheListIsBuiltOnce) {
    const auto* first = &sectionBoundaryScenarios();
    EXPECT_EQ(&sectionBoundaryScenarios(), first);
    EXPECT_EQ(first->data(), sectionBoundaryScenarios().data());
}

} // namespace
} // namespace vorlane::probes
