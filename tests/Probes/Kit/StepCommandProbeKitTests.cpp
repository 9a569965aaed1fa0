// The step command probe's helpers: the teardown's order and the stores it restores, and the
// grouping member it seeds.
#include "Probes/Kit/StepCommandProbeKit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// Every store points into a launch root, as after a probe launch's isolation.
class StepCommandTeardownTest : public ::testing::Test {
protected:
    void SetUp() override {
        SupportDirectory::setTestOverrideURL(launchRoot.path());
        for (const auto& row : programStoreRows()) {
            row.setOverride(launchRoot.path() / row.entryName);
        }
    }
    void TearDown() override {
        while (probeScratchRoot()) {
            clearProbeStoreOverrides();
        }
        for (const auto& row : programStoreRows()) {
            row.setOverride(std::nullopt);
        }
        SupportDirectory::setTestOverrideURL(std::nullopt);
    }

    vorlane::test_support::ScratchFolder launchRoot;
};

TEST_F(StepCommandTeardownTest, HidesTheWindowThenStopsTheBarThenRestoresTheStores) {
    const fs::path scratch = isolateProbeStores(false);
    // The probe keeps its retained versions in its scratch folder too.
    HistoryStore::setTestOverrideDirectoryURL(scratch / "History");
    std::vector<std::string> steps;
    tearDownStepCommandProbe([&] { steps.push_back("window"); },
                             [&] {
                                 // The bar stops while its stores still point at the scratch
                                 // folder, so a last save lands there.
                                 steps.push_back("bar");
                                 EXPECT_EQ(BarStateStore::url(), scratch / "state.json");
                             });
    EXPECT_EQ(steps, (std::vector<std::string>{"window", "bar"}));
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), launchRoot.path() / "History");
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(probeScratchRoot(), std::nullopt);
}

TEST_F(StepCommandTeardownTest, WithoutAWindowItStillStopsTheBarAndRestoresTheStores) {
    const fs::path scratch = isolateProbeStores(false);
    int stops = 0;
    tearDownStepCommandProbe(std::function<void()>(), [&] { ++stops; });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(fs::exists(scratch));
}

TEST(SeedGroupingMemberTest, PinsTheIdentityAndMakesItTheGroupingSourcesOneAddedMember) {
    OverrideStore overrides;
    MembershipStore membership;
    const ContextKey everywhere = ContextKey::everywhere();
    const ItemIdentity first{"group:usergroup:1"};
    const ItemIdentity second{"group:usergroup:2"};

    seedGroupingMember(first.token, overrides, membership);
    EXPECT_EQ(overrides.placement(builtin::grouping, first, everywhere), ItemPlacement::pinned(0));
    auto members = membership.current(builtin::grouping, everywhere);
    EXPECT_EQ(members.added, std::vector<ItemIdentity>{first});
    EXPECT_TRUE(members.removed.empty());
    // Nothing lands under another scope or source.
    EXPECT_EQ(overrides.placement(builtin::grouping, first, ContextKey{"screen-1", std::nullopt}),
              std::nullopt);
    EXPECT_EQ(overrides.placement(builtin::groupingSource, first, everywhere), std::nullopt);

    seedGroupingMember(second.token, overrides, membership);
    members = membership.current(builtin::grouping, everywhere);
    EXPECT_EQ(members.added, std::vector<ItemIdentity>{second});
    EXPECT_TRUE(members.removed.empty());
    EXPECT_EQ(overrides.placement(builtin::grouping, first, everywhere), ItemPlacement::pinned(0));
    EXPECT_EQ(overrides.placement(builtin::grouping, second, everywhere), ItemPlacement::pinned(0));
}

} // namespace
} // namespace vorlane::probes
