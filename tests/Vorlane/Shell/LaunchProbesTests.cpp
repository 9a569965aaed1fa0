// The launch probe chain: its order, the first-present-wins rule, and what a probe not built yet
// reports.
#include "Vorlane/Shell/LaunchProbes.h"

#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace vorlane::shell {
namespace {

// A probe is chosen by which environment variable is present, and these tests supply that
// environment from a map, so an empty value and an absent variable stay distinct.
// selectLaunchProbe answers with a zero-based index into launchProbeChain, or nothing.
// runLaunchProbeChain goes on to run the chosen probe, at once or through the executor depending
// on its mode, and reports through a ProbeOutput. The fixture behind that output records text and
// exit statuses, so no test ends the process.
Environment environmentOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(LaunchProbes, TheChainHoldsFortyTwoDistinctProbesInItsOrder) {
    std::set<std::string_view> names;
    for (const auto& entry : launchProbeChain) {
        EXPECT_TRUE(entry.variable.starts_with("VORLANE_PROBE_")) << entry.variable;
        names.insert(entry.variable);
    }
    // A repeated name collapses in the set, so 42 entries with one duplicate would give 41.
    EXPECT_EQ(names.size(), 42u);
    struct Expected {
        // Positions count from one, so position 42 is read from index 41.
        std::size_t position;
        std::string_view variable;
        ProbeRunMode mode;
    };
    for (const auto& e :
         {Expected{1, "VORLANE_PROBE_LAUNCHING_MARK", ProbeRunMode::task},
          Expected{13, "VORLANE_PROBE_METER_PLATE", ProbeRunMode::synchronousEnds},
          Expected{18, "VORLANE_PROBE_HISTORY_STEP_WIRING", ProbeRunMode::synchronousEnds},
          Expected{28, "VORLANE_PROBE_MARK_PLATE", ProbeRunMode::synchronousReturns},
          Expected{29, "VORLANE_PROBE_SEGMENT_CONTRAST", ProbeRunMode::synchronousEnds},
          Expected{30, "VORLANE_PROBE_CAPTION_GROUND", ProbeRunMode::synchronousEnds},
          Expected{42, "VORLANE_PROBE_PART_COVERAGE", ProbeRunMode::task}}) {
        EXPECT_EQ(launchProbeChain[e.position - 1].variable, e.variable);
        EXPECT_EQ(launchProbeChain[e.position - 1].mode, e.mode);
    }
    // The five entries counted here are the ones listed above at 13, 18, 28, 29 and 30, so every
    // other entry has to be a task.
    const auto synchronous = std::count_if(
        launchProbeChain.begin(), launchProbeChain.end(),
        [](const LaunchProbeEntry& entry) { return entry.mode != ProbeRunMode::task; });
    EXPECT_EQ(synchronous, 5);
}

TEST(LaunchProbes, TheFirstPresentVariableWins) {
    EXPECT_EQ(selectLaunchProbe(environmentOf({})), std::nullopt);
    // This name carries the common prefix but is not in the chain, so it selects nothing.
    EXPECT_EQ(selectLaunchProbe(environmentOf({{"VORLANE_PROBE_AX_SEMANTICS", "1"}})),
              std::nullopt);
    // Any pair of chain variables: the earlier one runs, whatever the values (empty included).
    for (std::size_t first = 0; first < launchProbeChain.size(); ++first) {
        // An empty value is enough: presence decides, not content.
        EXPECT_EQ(
            selectLaunchProbe(environmentOf({{std::string(launchProbeChain[first].variable), ""}})),
            first);
        // The later variable holds "1" and the earlier one "0", so a selection that looked at
        // values would pick the wrong one. With 42 entries this covers 861 pairs.
        for (std::size_t second = first + 1; second < launchProbeChain.size(); ++second) {
            EXPECT_EQ(selectLaunchProbe(
                          environmentOf({{std::string(launchProbeChain[second].variable), "1"},
                                         {std::string(launchProbeChain[first].variable), "0"}})),
                      first);
        }
    }
}

class LaunchProbeRun : public test_support::ExecutorFixture {
protected:
    ProbeOutput output() {
        // The output points at this fixture's stream and the callback captures the fixture, so
        // both must still be alive when a queued probe runs.
        return ProbeOutput{&out, [this](int status) { exits.push_back(status); }};
    }
    std::ostringstream out;
    std::vector<int> exits;
};

TEST_F(LaunchProbeRun, ATaskProbeRunsAfterStartUpAndReportsItMeasuredNothing) {
    EXPECT_TRUE(runLaunchProbeChain(
        environmentOf({{"VORLANE_PROBE_WRITE_FAILURE", ""}, {"VORLANE_PROBE_PART_COVERAGE", ""}}),
        executor, output()));
    // The true result only says that a probe was chosen. A task probe has written nothing until
    // the executor runs.
    EXPECT_EQ(out.str(), "");
    executor.runUntilIdle();
    EXPECT_EQ(out.str(), "PROBE WRITE_FAILURE UNMEASURED this probe is not built yet\n");
    // One status in the list shows that the second variable, PART_COVERAGE, started no probe of
    // its own.
    EXPECT_EQ(exits, std::vector<int>{2});
}

TEST_F(LaunchProbeRun, ASynchronousProbeRunsAtOnce) {
    EXPECT_TRUE(runLaunchProbeChain(environmentOf({{"VORLANE_PROBE_METER_PLATE", "1"}}), executor,
                                    output()));
    // The executor is not run before this check, so the text must have been written during the
    // call itself.
    EXPECT_EQ(out.str(), "PROBE METER_PLATE UNMEASURED this probe is not built yet\n");
    EXPECT_EQ(exits, std::vector<int>{2});
}

TEST_F(LaunchProbeRun, NoVariableLeavesStartUpToContinue) {
    EXPECT_FALSE(runLaunchProbeChain(environmentOf({{"VORLANE_PROBE_BAR_CAPTURE", "1"}}), executor,
                                     output()));
    // Running the executor would bring out a probe that had been queued despite the false result.
    executor.runUntilIdle();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(exits.empty());
}

} // namespace
} // namespace vorlane::shell
