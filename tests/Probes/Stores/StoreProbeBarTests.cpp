// The store probes' scratch root: named after the probe, the three stores pointed into it with
// nothing written, and its clean-up going back to the launch's stores (never none) and removing
// only a root an isolation made.
#include "Probes/Stores/StoreProbeBar.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

class StoreProbeRootTest : public ::testing::Test {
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
    std::vector<std::optional<fs::path>> overrides() const {
        std::vector<std::optional<fs::path>> all;
        for (const auto& row : programStoreRows()) {
            all.push_back(row.override());
        }
        return all;
    }

    ScratchFolder launchRoot{"vorlane-test-store-launch"};
};

TEST_F(StoreProbeRootTest, TheRootIsNamedAfterTheProbeAndHoldsNothingYet) {
    const fs::path root = isolateNamedProbeStores("asset-library");
    const std::string name = root.filename().string();
    EXPECT_TRUE(name.starts_with("vorlane-probe-asset-library-")) << name;
    // mkdtemp's six characters follow the probe's name.
    EXPECT_EQ(name.size(), std::string("vorlane-probe-asset-library-").size() + 6) << name;
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(ScratchFolder::namesIn(root).empty());
    EXPECT_EQ(ConfigStore::testOverrideURL(), root / "config.vorlanepreset");
    EXPECT_EQ(BarStateStore::testOverrideURL(), root / "state.json");
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), root / "History");
    EXPECT_NE(isolateNamedProbeStores("asset-library"), root);
}

TEST_F(StoreProbeRootTest, ClearingGoesBackToTheLaunchStoresAndRemovesTheRoot) {
    const auto before = overrides();
    const fs::path root = isolateNamedProbeStores("asset-sweep");
    std::ofstream(root / "state.json") << "{}";
    fs::create_directories(root / "assets" / "nested");
    clearProbeStoresAndRemoveDirectory(root);
    EXPECT_EQ(overrides(), before);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(ConfigStore::testOverrideURL(), launchRoot.path() / "config.vorlanepreset");
}

TEST_F(StoreProbeRootTest, OnlyTheLatestRootStillInForceIsClearedOrRemoved) {
    const fs::path outer = isolateNamedProbeStores("outer");
    const auto outerOverrides = overrides();
    const fs::path inner = isolateNamedProbeStores("inner");
    const auto innerOverrides = overrides();

    // The outer root is not the one in force, and a folder no isolation made is never deleted.
    ScratchFolder stranger{"vorlane-test-not-a-probe-root"};
    std::ofstream(stranger.path() / "keep") << "mine";
    clearProbeStoresAndRemoveDirectory(outer);
    clearProbeStoresAndRemoveDirectory(stranger.path());
    EXPECT_TRUE(fs::exists(outer));
    EXPECT_TRUE(fs::exists(stranger.path() / "keep"));
    EXPECT_EQ(overrides(), innerOverrides);

    clearProbeStoresAndRemoveDirectory(inner);
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_EQ(overrides(), outerOverrides);
    clearProbeStoresAndRemoveDirectory(outer);
    EXPECT_FALSE(fs::exists(outer));
    EXPECT_EQ(ConfigStore::testOverrideURL(), launchRoot.path() / "config.vorlanepreset");
}

TEST_F(StoreProbeRootTest, TheSourceConfigurationIsTheLaunchRootsElseTheFirstShippedPreset) {
    // The launch root holds no configuration: the shipped preset stands in, as a whole file.
    const auto shipped = storeProbeSourceConfiguration();
    ASSERT_TRUE(shipped);
    EXPECT_NO_THROW(
        (void)PresetEnvelopeIO::decodeEnvelope(PresetEnvelopeIO::presetObjectBytes(*shipped)));
    const std::string own = "{\"the user's\": true}";
    ASSERT_TRUE(
        ConfigStore::write(std::vector<std::uint8_t>(own.begin(), own.end()), ConfigStore::url()));
    EXPECT_EQ(storeProbeSourceConfiguration(), std::vector<std::uint8_t>(own.begin(), own.end()));
}

} // namespace
} // namespace vorlane::probes
