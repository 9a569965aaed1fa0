// The drag draft lifecycle probe: the leg names the gate accepts (exactly, letter case counting),
// its row in the router's table, a name outside the nine, a fixture bar that never comes up, and
// every leg run whole over the program's makers on virtual time, each passing on a healthy bar
// with its criterion line, its verdict line and its clean-up in order.
#include "Probes/Drag/DraftLifecycleProbe.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/ProbeTable.h"
#include "Probes/Support/ProbeGateValidation.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;

const std::vector<std::string> legNames = {
    "DRAFT-LEAVE-LAND",       "DRAFT-XGROUP-ABORT",  "DRAFT-CREATE-HOLD",
    "DRAFT-INGROUP-HIDE",     "DRAFT-JOIN-HIDE",     "DRAFT-CREATE-HIDE",
    "DRAFT-XGROUP-JOIN-HIDE", "DRAFT-CANCEL-REVERT", "DRAFT-CANCEL-REVERT-GROUP"};

TEST(DraftLifecycleGate, AcceptsTheNineLegNamesExactlyAndRefusesAnyOtherValue) {
    ASSERT_EQ(draftLegNames().size(), legNames.size());
    for (std::size_t index = 0; index < legNames.size(); ++index) {
        EXPECT_EQ(draftLegNames()[index], legNames[index]);
        EXPECT_FALSE(ProbeGateValidation::rejection(probeGateTable(),
                                                    {{"VORLANE_PROBE_DRAFT", legNames[index]}}))
            << legNames[index];
    }
    for (const std::string refused :
         {"draft-leave-land", "", "DRAFT-LEAVE-LAND ", "DRAFT", "DRAFT-CANCEL-REVERT-GROUPS"}) {
        const auto refusal =
            ProbeGateValidation::rejection(probeGateTable(), {{"VORLANE_PROBE_DRAFT", refused}});
        ASSERT_TRUE(refusal) << refused;
        EXPECT_NE(refusal->find("VORLANE_PROBE_DRAFT received \"" + refused + "\""),
                  std::string::npos);
    }
}

TEST(DraftLifecycleGate, TheRoutersDraftRowStartsTheProbeAsATaskOnTheDraftFrames) {
    const auto& table = probeDispatchTable();
    const auto row = std::find_if(table.begin(), table.end(), [](const auto& candidate) {
        return candidate.variable == "VORLANE_PROBE_DRAFT";
    });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->entry.run, &runDragDraftLifecycleProbe);
    EXPECT_EQ(row->start, ProbeStart::task);
    ASSERT_EQ(row->selector, ProbeSelector::frame);
    const auto& frames = probeGateFrames(row->gateRow);
    EXPECT_EQ(std::vector<std::string>(frames.begin(), frames.end()), legNames);
}

class DraftLifecycleLegTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        // The recorded output restores nothing itself: give the stores back here.
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    ProbeRun probeRun() {
        ProbeRun run;
        run.output = recorded.output();
        run.executor = &executor;
        run.tag = "DRAFT";
        return run;
    }

    void runLeg(const std::string& name, ProbeBarStage staged) {
        settle(runDraftLeg(probeRun(), name, std::move(staged)));
    }

    RecordedOutput recorded;
};

TEST_F(DraftLifecycleLegTest, ANameOutsideTheNineFailsAsAnUnknownFrameWithNothingToCleanUp) {
    runLeg("DRAFT-BOGUS", stage());
    EXPECT_EQ(recorded.lines(), (std::vector<std::string>{"FAIL DRAFT-BOGUS unknown frame"}));
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"exit 1"}));
}

TEST_F(DraftLifecycleLegTest, ABarThatNeverComesUpFailsTheLegEarlyAfterItsCleanUp) {
    struct Case {
        std::string leg;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"DRAFT-LEAVE-LAND", "fixture group did not form"},
        {"DRAFT-JOIN-HIDE", "fixtures did not render"},
        {"DRAFT-XGROUP-JOIN-HIDE", "fixture groups did not render"},
        {"DRAFT-CANCEL-REVERT-GROUP", "fixture groups did not form"},
    };
    for (const auto& c : cases) {
        recorded.out.str("");
        recorded.events.clear();
        auto staged = stage();
        staged.base = [] { return std::optional<ProgramBarBase>(); };
        runLeg(c.leg, std::move(staged));
        EXPECT_EQ(recorded.lines(), (std::vector<std::string>{"FAIL " + c.leg + " " + c.reason}));
        EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 1"})) << c.leg;
    }
}

// Each leg's verdict line begins with the leg's own fixed text on a healthy bar.
TEST_F(DraftLifecycleLegTest, EveryLegPassesOnAHealthyBarWithItsCriterionAndVerdictLines) {
    struct Case {
        std::string leg;
        std::string verdict;
    };
    const std::vector<Case> cases = {
        {"DRAFT-LEAVE-LAND", "OK DRAFT-LEAVE-LAND order=[\"group:usergroup:"},
        {"DRAFT-XGROUP-ABORT",
         "OK DRAFT-XGROUP-ABORT rosterRestored=true orderRestored=true yStrayPin=false"},
        {"DRAFT-CREATE-HOLD",
         "OK DRAFT-CREATE-HOLD materializedEachHover=[true, true, true, true, true]"},
        {"DRAFT-INGROUP-HIDE", "OK DRAFT-INGROUP-HIDE members=3 hiddenSurfaces=1 hiddenIsY=true"},
        {"DRAFT-JOIN-HIDE", "OK DRAFT-JOIN-HIDE aIsMember=true aSuppressed=true otherHidden=0"},
        {"DRAFT-CREATE-HIDE", "OK DRAFT-CREATE-HIDE aIsMember=true aSuppressed=true bVisible=true"},
        {"DRAFT-XGROUP-JOIN-HIDE",
         "OK DRAFT-XGROUP-JOIN-HIDE yIsMember=true ySuppressed=true otherHidden=0 "
         "targetMembers=["},
        {"DRAFT-CANCEL-REVERT", "OK DRAFT-CANCEL-REVERT migratedWhileCrossing=true"},
        {"DRAFT-CANCEL-REVERT-GROUP", "OK DRAFT-CANCEL-REVERT-GROUP migratedWhileCrossing=true"},
    };
    for (const auto& c : cases) {
        recorded.out.str("");
        recorded.events.clear();
        runLeg(c.leg, stage());
        const auto lines = recorded.lines();
        ASSERT_EQ(lines.size(), 2u) << c.leg << ": " << recorded.out.str();
        EXPECT_TRUE(lines[0].starts_with("PROBE " + c.leg + ": OK (")) << lines[0];
        EXPECT_TRUE(lines[1].starts_with(c.verdict)) << lines[1];
        EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"})) << c.leg;
        clearProbeStoreOverrides();
    }
}

} // namespace
} // namespace vorlane::probes
