// What the settings reach through the controller: coalesced saves, the bar state as the bar-state
// file holds it, the previews setting, keeping an application on the bar, and the compaction
// pipeline read, reconciled, changed and stored.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Platform/Json/JsonReader.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlane {
namespace {

// Drives a bar controller built over the harness's fakes and checks what requests from the
// settings do to its saves, its bar state and the stored compaction pipeline. The fixture seeds
// pipeline text into the settings store and decodes the text of the recorded writes, so tests
// compare entries rather than raw JSON. Saves and renders wait on the harness executor, so they
// are counted after runUntilIdle. Tests that need registered strategies call start after build;
// without it the pipeline reads empty.
const std::string overlap = "app.vorlane.compaction.overlap";
const std::string shrink = "app.vorlane.compaction.shrink-icons";
const std::string labels = "app.vorlane.compaction.remove-labels";
const std::string cap = "app.vorlane.compaction.hard-item-cap";

using Pipeline = std::vector<CompactionPipelineEntry>;

class SettingsForwards : public test_support::ControllerHarness {
protected:
    void TearDown() override {
        // Both pointers are checked because a test can end with no input part or no monitor. A
        // monitor still held is disposed before the base teardown takes the harness apart.
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }

    // Puts the text into the store as if saved earlier. It goes in unparsed, so a case may pass
    // text that is not JSON, and seeding does not appear in settingsCoordinator->writes, which
    // lets tests count writes afterwards.
    void store(const std::string& text) {
        SettingsBag bag;
        bag.values.emplace("compactionPipeline", SettingsValue::text(text));
        settingsStore()->seed(bag, builtin::compaction);
    }
    static std::string textOf(const Pipeline& pipeline) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& entry : pipeline) {
            array.push_back(toJson(entry));
        }
        return array.dump();
    }
    // Reads a written value back into entries, so comparisons do not depend on key order or
    // spacing in the text.
    static Pipeline decoded(const std::string& text) {
        const auto document = platform::JsonReader::parse(text);
        return decodeArray<CompactionPipelineEntry>(platform::JsonReader(document));
    }
};

TEST_F(SettingsForwards, TenSaveRequestsInOneTurnWriteOnce) {
    build();
    for (int request = 0; request < 10; ++request) {
        controller->scheduleConfigurationPersist();
    }
    // No write may happen inside the caller's turn: the count stays 0 through ten requests and
    // becomes 1 once the queue drains.
    EXPECT_EQ(preset->persists, 0);
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, 1);
    // The write has to clear the pending mark, or the next request would be absorbed into a save
    // that has already happened.
    EXPECT_FALSE(preset->persistScheduled());
    controller->scheduleConfigurationPersist();
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, 2) << "a request after the write asks for another";
}

TEST_F(SettingsForwards, AScheduledSaveIsDroppedWhenThePresetCoordinatorIsGone) {
    build();
    controller->scheduleConfigurationPersist();
    // Watches the coordinator without owning it. The controller and the fixture each give up their
    // reference below, so only the queued save could still hold it.
    std::weak_ptr<test_support::FakePreset> weak = preset;
    controller.reset();
    preset.reset();
    ASSERT_TRUE(weak.expired()) << "the pending save holds the preset coordinator";
    // The queued work still runs here and has to find its target gone without persisting anything.
    executor.runUntilIdle();
    EXPECT_TRUE(traceOf({"preset.persist"}).empty());
}

TEST_F(SettingsForwards, TheStateOfAnUntouchedBarIsVersionSevenWithNothingInIt) {
    build();
    EXPECT_EQ(controller->currentBarState(), BarState::empty());
    // The number is pinned on its own, since the comparison above would still pass if both sides
    // moved to another version together.
    EXPECT_EQ(controller->currentBarState().formatVersion, 7);
}

TEST_F(SettingsForwards, TheStateCarriesTheKeptApplications) {
    build();
    inputBar()->setKeptInBar("org.example.Editor", true);
    const auto state = controller->currentBarState();
    ASSERT_EQ(state.membershipOverrides.size(), 1u);
    EXPECT_EQ(state.membershipOverrides[0].sourceID, builtin::launcherSource);
    EXPECT_EQ(state.membershipOverrides[0].added,
              (std::vector<ItemIdentity>{ItemIdentity{"bundle:org.example.Editor"}}));
    inputBar()->setKeptInBar("org.example.Editor", false);
    // Taking the application back empties the additions but leaves the launcher source's override
    // in the list, so index 0 is still valid.
    EXPECT_TRUE(controller->currentBarState().membershipOverrides[0].added.empty());
}

TEST_F(SettingsForwards, KeepingTwiceQuicklySavesOnceAndRefreshesTwice) {
    build();
    inputBar()->setKeptInBar("org.example.Editor", true);
    inputBar()->setKeptInBar("org.example.Viewer", true);
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, 1);
    // Saves are coalesced but refreshes are not: two calls give one persist and two render.refresh
    // entries.
    EXPECT_EQ(traceOf({"render.refresh"}).size(), 2u);
}

TEST_F(SettingsForwards, KeepingDuringADragSavesButDoesNotRender) {
    build();
    input->dragActive = true;
    inputBar()->setKeptInBar("org.example.Editor", true);
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, 1);
    // A drag holds back the rendering alone; the change is still saved, so it is not lost if
    // nothing else asks for a save.
    EXPECT_TRUE(traceOf({"render.refresh"}).empty());
}

TEST_F(SettingsForwards, KeepingLivePreviewsIsOffUntilTheSettingSaysOtherwise) {
    build();
    EXPECT_FALSE(controller->keepLiveWithManyWindows());
    SettingsBag bag;
    bag.values.emplace("keepLiveManyWindows", SettingsValue::boolean(true));
    settingsStore()->seed(bag, builtin::previews);
    // The setting was seeded after the controller was built, so the new answer must not need a
    // rebuild.
    EXPECT_TRUE(controller->keepLiveWithManyWindows());
}

struct PipelineCase {
    const char* name;
    // With nullopt nothing is seeded at all, which is a different case from seeding text that
    // cannot be parsed.
    std::optional<std::string> stored;
    Pipeline expected;
};

class CompactionReading : public SettingsForwards,
                          public ::testing::WithParamInterface<PipelineCase> {};

TEST_P(CompactionReading, ReconcilesTheStoredPipelineWithTheRegisteredStrategies) {
    build();
    // Starting registers the strategies that the stored entries are matched against.
    controller->start();
    if (GetParam().stored) {
        store(*GetParam().stored);
    }
    EXPECT_EQ(controller->compactionPipelineStore()->pipeline(), GetParam().expected);
    EXPECT_TRUE(settingsCoordinator->writes.empty()) << "reading never stores";
}

// Stored entries keep their flags and relative order, and missing strategies are filled in. In
// capThenOverlap the store holds cap, overlap; shrink and labels go ahead of cap, which they
// precede by default, giving shrink, labels, cap, overlap. An unregistered entry is dropped, and
// text that is not JSON or an entry without its flag yields the defaults, where cap alone is off.
INSTANTIATE_TEST_SUITE_P(
    Stored, CompactionReading,
    ::testing::Values(
        PipelineCase{"nothing",
                     std::nullopt,
                     {{overlap, true}, {shrink, true}, {labels, true}, {cap, false}}},
        PipelineCase{"capThenOverlap",
                     R"([{"strategyID":"app.vorlane.compaction.hard-item-cap","enabled":true},)"
                     R"({"enabled":false,"strategyID":"app.vorlane.compaction.overlap"}])",
                     {{shrink, true}, {labels, true}, {cap, true}, {overlap, false}}},
        PipelineCase{"overlapOff",
                     R"([{"strategyID":"app.vorlane.compaction.overlap","enabled":false}])",
                     {{overlap, false}, {shrink, true}, {labels, true}, {cap, false}}},
        PipelineCase{"onlyUnregistered",
                     R"([{"strategyID":"org.example.compaction.fold","enabled":false}])",
                     {{overlap, true}, {shrink, true}, {labels, true}, {cap, false}}},
        PipelineCase{"notJson",
                     std::string("not json"),
                     {{overlap, true}, {shrink, true}, {labels, true}, {cap, false}}},
        PipelineCase{"entryWithoutFlag",
                     R"([{"strategyID":"app.vorlane.compaction.hard-item-cap"}])",
                     {{overlap, true}, {shrink, true}, {labels, true}, {cap, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsForwards, WithoutRegisteredStrategiesAStoredPipelineReadsEmpty) {
    build();
    store(R"([{"strategyID":"app.vorlane.compaction.overlap","enabled":false}])");
    // The stored entry is well formed, but with start never called no strategy is registered to
    // match it, so it is dropped.
    EXPECT_TRUE(controller->compactionPipelineStore()->pipeline().empty());
}

TEST_F(SettingsForwards, SwitchingAStepOffStoresTheWholeReconciledPipeline) {
    build();
    controller->start();
    store(R"([{"strategyID":"app.vorlane.compaction.hard-item-cap","enabled":true}])");
    controller->compactionPipelineStore()->setStepEnabled(overlap, false);
    ASSERT_EQ(settingsCoordinator->writes.size(), 1u);
    const auto& write = settingsCoordinator->writes[0];
    EXPECT_EQ(write.extensionID, builtin::compaction);
    EXPECT_EQ(write.key, "compactionPipeline");
    // The store held cap alone, switched on. Reconciling adds overlap, shrink and labels ahead of
    // it, all on, and then overlap is switched off, so four entries are written for one change.
    EXPECT_EQ(decoded(write.value),
              (Pipeline{{overlap, false}, {shrink, true}, {labels, true}, {cap, true}}));
}

TEST_F(SettingsForwards, SwitchingAStepThePipelineDoesNotHaveStoresNothing) {
    build();
    controller->start();
    // An identifier outside the pipeline is not added by switching it, so there is nothing to
    // write.
    controller->compactionPipelineStore()->setStepEnabled("org.example.compaction.fold", false);
    EXPECT_TRUE(settingsCoordinator->writes.empty());
}

TEST_F(SettingsForwards, ReorderingKeepsFlagsAndTurnsNewStepsOn) {
    build();
    controller->start();
    // The list passed in becomes the whole stored pipeline: shrink and labels are left out and so
    // are not written. Cap keeps its default off, overlap stays on, and the unknown step comes in
    // switched on.
    const auto rows = controller->compactionPipelineStore()->reorderSteps(
        {cap, "org.example.compaction.fold", overlap});
    ASSERT_EQ(settingsCoordinator->writes.size(), 1u);
    const Pipeline stored = decoded(settingsCoordinator->writes[0].value);
    EXPECT_EQ(stored,
              (Pipeline{{cap, false}, {"org.example.compaction.fold", true}, {overlap, true}}));
    // A row's title comes from the registered strategy; the unregistered step shows its identifier
    // instead.
    EXPECT_EQ(rows, (std::vector<CompactionStrategyRow>{
                        {cap, "Limit item count", false},
                        {"org.example.compaction.fold", "org.example.compaction.fold", true},
                        {overlap, "Tighten spacing first", true}}));
}

} // namespace
} // namespace vorlane
