// A fixture bar's private stores and the way back: undoing restores the redirections in force
// before, never "none", which would point the stores at the user's own files.
#include "Probes/Kit/ProbeStoreRedirection.h"

#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/ProbeStores.h"
#include "Probes/Menus/KeyWindowGestureReachProbe.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

BarState stateWithEverything() {
    UserGroupRecord group;
    group.identityToken = "group:usergroup:1";
    group.name = "Work";
    group.memberIdentities = {ItemIdentity{"window:editor:1"}};
    PresetOverride pin{ContextKey::everywhere(), "app.vorlane.windows", ItemIdentity{"app:a"},
                       Placement{"primary", ItemPlacement::pinned(2)}};
    MembershipOverrideRecord membership{
        ContextKey::everywhere(), "app.vorlane.documents", {ItemIdentity{"doc:a"}}, {}};
    ItemPreferenceOverride preference;
    preference.values = {{"badge", "hidden"}};
    PresetItemPreferenceRecord item{ContextKey::everywhere(), "app.vorlane.launchers",
                                    ItemIdentity{"app:mail"}, preference};
    return BarState::make({group}, {pin}, {membership}, {}, {item});
}

// Every store of the program points into `launchRoot`, as after a probe launch's isolation; the
// fixture's scratch folders land in the system's temporary folder.
class ProbeStoreRedirectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SupportDirectory::setTestOverrideURL(launchRoot.path());
        for (const auto& row : programStoreRows()) {
            row.setOverride(launchRoot.path() / row.entryName);
        }
        platform::writeFileAtomically(launchRoot.path() / "config.vorlanepreset",
                                      std::string_view("launch config"));
        BarStateStore(StoreDamageLedger::shared())
            .persist(stateWithEverything(), launchRoot.path() / "state.json");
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

    std::vector<std::optional<fs::path>> overrides() const {
        std::vector<std::optional<fs::path>> all;
        for (const auto& row : programStoreRows()) {
            all.push_back(row.override());
        }
        return all;
    }

    ScratchFolder launchRoot{"vorlane-test-launch-root"};
};

TEST_F(ProbeStoreRedirectionTest, TheFixtureGetsPrivateCopiesOfConfigurationAndBarState) {
    const auto before = overrides();
    const fs::path scratch = isolateProbeStores(true);
    EXPECT_EQ(probeScratchRoot(), scratch);
    EXPECT_TRUE(scratch.filename().string().starts_with("vorlane-probe-"));
    EXPECT_EQ(programStoreRows()[0].location(), scratch / "config.vorlanepreset");
    EXPECT_EQ(BarStateStore::url(), scratch / "state.json");
    const auto config = platform::readFile(scratch / "config.vorlanepreset");
    ASSERT_TRUE(config);
    EXPECT_EQ(std::string(config->begin(), config->end()), "launch config");
    EXPECT_EQ(BarStateStore(StoreDamageLedger::shared()).load(scratch / "state.json"),
              stateWithEverything());
    // The other stores stay where the launch put them.
    EXPECT_EQ(AssetStore::defaultDirectory(), launchRoot.path() / "assets");
    EXPECT_EQ(overrides()[2], before[2]);
}

TEST_F(ProbeStoreRedirectionTest, WithoutKeepingTheBarStateGroupsAndItemPreferencesGo) {
    const fs::path scratch = isolateProbeStores(false);
    const auto state = BarStateStore(StoreDamageLedger::shared()).load(scratch / "state.json");
    const auto full = stateWithEverything();
    EXPECT_TRUE(state.groups.empty());
    EXPECT_TRUE(state.itemPreferenceOverrides.empty());
    EXPECT_EQ(state.formatVersion, BarState::currentFormatVersion);
    EXPECT_EQ(state.placementOverrides, full.placementOverrides);
    EXPECT_EQ(state.membershipOverrides, full.membershipOverrides);
    EXPECT_EQ(state.renderOverrides, full.renderOverrides);
}

TEST_F(ProbeStoreRedirectionTest, UndoingRestoresTheLaunchsRedirectionsNotNone) {
    const auto before = overrides();
    const fs::path scratch = isolateProbeStores(false);
    ASSERT_NE(overrides(), before);
    clearProbeStoreOverrides();
    EXPECT_EQ(overrides(), before);
    for (const auto& override : overrides()) {
        EXPECT_TRUE(override.has_value());
    }
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(probeScratchRoot(), std::nullopt);
    // A second undo has nothing left to undo and changes nothing.
    clearProbeStoreOverrides();
    EXPECT_EQ(overrides(), before);
    // The launch's own files were only read.
    EXPECT_EQ(BarStateStore(StoreDamageLedger::shared()).load(launchRoot.path() / "state.json"),
              stateWithEverything());
}

TEST_F(ProbeStoreRedirectionTest, NestedFixturesUndoLastFirst) {
    const auto launch = overrides();
    const fs::path first = isolateProbeStores(true);
    const auto afterFirst = overrides();
    const fs::path second = isolateProbeStores(true);
    EXPECT_NE(first, second);
    EXPECT_EQ(BarStateStore::url(), second / "state.json");
    clearProbeStoreOverrides();
    EXPECT_EQ(overrides(), afterFirst);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    clearProbeStoreOverrides();
    EXPECT_EQ(overrides(), launch);
    EXPECT_FALSE(fs::exists(first));
}

TEST_F(ProbeStoreRedirectionTest, TheKeyWindowScratchCleanUpGoesBackToTheLaunchsStores) {
    const auto before = overrides();
    const fs::path scratch = isolateProbeStores(true);
    const fs::path kept = launchRoot.path() / "kept-by-a-probe";
    fs::create_directories(kept / "inner");
    platform::writeFileAtomically(kept / "inner" / "state.json", std::string_view("{}"));
    removeKeyWindowProbeScratchStore(kept);
    // Back to the launch's scratch stores, never to none (the user's own files).
    EXPECT_EQ(overrides(), before);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(scratch));
    // A folder already gone is no failure.
    removeKeyWindowProbeScratchStore(kept);
    EXPECT_EQ(overrides(), before);
}

// With no private folder to be had (TMPDIR names a file), the probe refuses and no store is
// pointed anywhere; the undo that follows belongs to this isolation and leaves the one before it
// in force.
TEST_F(ProbeStoreRedirectionTest, WithoutAPrivateFolderTheProbeRefusesAndNothingMoves) {
    const fs::path outer = isolateProbeStores(true);
    const auto before = overrides();
    std::vector<std::string> refusals;
    setProbeScratchRefusal([&refusals](std::string_view reason) { refusals.emplace_back(reason); });
    const fs::path file = launchRoot.path() / "not-a-folder";
    platform::writeFileAtomically(file, std::string_view("x"));
    const char* temporaryBefore = std::getenv("TMPDIR");
    const std::optional<std::string> kept =
        temporaryBefore ? std::optional<std::string>(temporaryBefore) : std::nullopt;
    ::setenv("TMPDIR", file.c_str(), 1);
    const fs::path refused = isolateProbeStores(true);
    const fs::path named = isolateNamedProbeStores("asset-library");
    if (kept) {
        ::setenv("TMPDIR", kept->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    setProbeScratchRefusal({});
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(named.empty());
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_EQ(overrides(), before);
    EXPECT_EQ(probeScratchRoot(), std::nullopt);
    clearProbeStoreOverrides();
    clearProbeStoreOverrides();
    EXPECT_EQ(overrides(), before);
    EXPECT_TRUE(fs::exists(outer));
    EXPECT_EQ(probeScratchRoot(), outer);
}

} // namespace
} // namespace vorlane::probes
