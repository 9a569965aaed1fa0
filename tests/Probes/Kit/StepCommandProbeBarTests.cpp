// The step command probe's helpers on a real bar controller over recording doubles: the member
// it seeds lands in the bar's own stores, and its teardown stops that bar.
#include "Probes/Kit/StepCommandProbeKit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

class StepCommandProbeBarTest : public vorlane::test_support::ControllerHarness {
protected:
    void TearDown() override {
        while (probeScratchRoot()) {
            clearProbeStoreOverrides();
        }
        for (const auto& row : programStoreRows()) {
            row.setOverride(std::nullopt);
        }
        SupportDirectory::setTestOverrideURL(std::nullopt);
        ControllerHarness::TearDown();
    }

    vorlane::test_support::ScratchFolder launchRoot;
};

TEST_F(StepCommandProbeBarTest, TheSeededMemberLandsInTheBarsOwnStores) {
    build();
    seedGroupingMember("group:usergroup:7", *controller);
    const ItemIdentity identity{"group:usergroup:7"};
    const auto everywhere = ContextKey::everywhere();
    EXPECT_EQ(BarControllerTestAccess::resolution(*controller)
                  ->overrides()
                  .placement(builtin::grouping, identity, everywhere),
              ItemPlacement::pinned(0));
    EXPECT_EQ(BarControllerTestAccess::membership(*controller)
                  ->current(builtin::grouping, everywhere)
                  .added,
              std::vector<ItemIdentity>{identity});
}

TEST_F(StepCommandProbeBarTest, TearingDownWithoutAWindowStopsTheBarAndRestoresTheStores) {
    SupportDirectory::setTestOverrideURL(launchRoot.path());
    for (const auto& row : programStoreRows()) {
        row.setOverride(launchRoot.path() / row.entryName);
    }
    build();
    const auto scratch = isolateProbeStores(false);
    // Started as the probe's bar is: stop takes nothing down on a bar never started.
    controller->start();
    executor.runUntilIdle();
    tearDownStepCommandProbe(*controller);
    const auto stops = traceOf({"unresponsiveness.stop"});
    EXPECT_EQ(stops.size(), 1u) << "the bar was not stopped";
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

} // namespace
} // namespace vorlane::probes
