// The dirty gate probe: its verdict table, its fixture items, and its four passes over the
// program's bar on the simulated screens.
#include "Probes/Layout/DirtyGateProbe.h"

#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vorlane::probes {
namespace {

TEST(DirtyGateVerdict, LegAWinsAndEveryFailureCarriesAllThreeDeltas) {
    struct Case {
        DirtyGateDeltas deltas;
        const char* line;
        int status;
    };
    const Case cases[] = {
        {{0, 3, 3}, "OK", 0},
        {{0, 1, 1}, "OK", 0},
        {{2, 3, 3}, "FAIL: leg A: clean tick re-measured (deltas A=2 B=3 C=3)", 1},
        // A negative delta is no clean tick either.
        {{-1, 3, 3}, "FAIL: leg A: clean tick re-measured (deltas A=-1 B=3 C=3)", 1},
        {{4, 0, 0}, "FAIL: leg A: clean tick re-measured (deltas A=4 B=0 C=0)", 1},
        {{0, 0, 3}, "FAIL: leg B: item change did not re-measure (deltas A=0 B=0 C=3)", 1},
        {{0, 0, 0}, "FAIL: leg B: item change did not re-measure (deltas A=0 B=0 C=0)", 1},
        {{0, 2, 0},
         "FAIL: leg C: a font/DPI/edge change with an unchanged item set did not re-measure "
         "(deltas A=0 B=2 C=0)",
         1},
    };
    for (const auto& testCase : cases) {
        const auto verdict = dirtyGateVerdict(testCase.deltas);
        EXPECT_EQ(verdict.line, testCase.line);
        EXPECT_EQ(verdict.status, testCase.status) << testCase.line;
    }
}

TEST(DirtyGateVerdict, TheDeltasLineCarriesAllThree) {
    EXPECT_EQ(dirtyGateDeltasLine({0, 3, -6}), "dirty-gate: deltas A=0 B=3 C=-6");
}

TEST(DirtyGateFixtureItem, IsAnIconAtThePrimarySectionsStartWithNothingElse) {
    const auto item = makeDirtyGateFixtureItem("probe.one", "window", "Fixture Browser");
    EXPECT_EQ(item.id, "probe.one");
    EXPECT_EQ(item.identity.token, "probe.one");
    EXPECT_EQ(item.placement.section, "primary");
    EXPECT_EQ(item.placement.placement, ItemPlacement::start());
    EXPECT_TRUE(item.traits.empty());
    EXPECT_EQ(item.render, RenderSpec::icon(ImageRef::systemSymbol("window"), "Fixture Browser"));
}

class DirtyGateRunTest : public test_support::ProbeKitSuite {
protected:
    std::optional<DirtyGateDeltas> measure() {
        const auto metrics = offscreenProbeMetrics(primaryScreenMetrics(screens.get()));
        auto spaces = std::make_shared<DragProbeSpaceService>();
        spaces->currentSpaceID = "probe.space";
        spaces->rosterBySpace = {{"probe.space", {}}};
        DirtyGateStage stage{base(), metrics, std::make_shared<DragProbeWindowService>(), spaces,
                             std::make_shared<DragProbeAppService>()};
        return measureDirtyGate(std::move(stage));
    }
};

TEST_F(DirtyGateRunTest, TheCleanTickMeasuresNothingAndBothChangesMeasure) {
    const auto deltas = measure();
    ASSERT_TRUE(deltas);
    EXPECT_EQ(deltas->clean, 0);
    EXPECT_GE(deltas->itemChange, 1);
    EXPECT_GE(deltas->contextChange, 1);
    EXPECT_EQ(dirtyGateVerdict(*deltas).line, "OK");
}

} // namespace
} // namespace vorlane::probes
