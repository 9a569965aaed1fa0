// Resets as one named step: what each scope clears and keeps, the version kept without
// deduplication and the save after it, and the restore point that takes the step back.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Platform/Scheduling/TaskHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vorlane {
namespace {

using test_support::PresetFixture;

// Starts resets and restores on the coordinator, then pumps the executor by hand, so checks placed
// before runUntilIdle see the calling turn and checks after it see the outcome. The host logs the
// steps it is asked for and the commands it is given. A recorded command carries a backward
// Restore mutation, whose point is fed to applyRestorePoint to take the reset back. applyReset and
// applyRestorePoint are static and take the coordinator weakly, so a test can drop it while one of
// them waits.
class PresetReset : public PresetFixture {
protected:
    // Each id gets a bag with the single key v, the key that value() looks up.
    void setValue(const std::string& id, std::int64_t value) {
        SettingsBag bag;
        bag.values.emplace("v", SettingsValue::integer(value));
        settings->seed(std::move(bag), id);
    }
    std::optional<SettingsValue> value(const std::string& id) const {
        const auto bag = settings->bag(id);
        const auto found = bag.values.find("v");
        return found == bag.values.end() ? std::nullopt : std::optional(found->second);
    }
    // The task is handed over as an argument, so the lambda captures nothing. ASSERT_TRUE ends
    // only this helper when it fails; the calling test goes on with the failure recorded.
    void run(platform::Task<void> task) {
        auto handle = platform::spawn(
            executor, [](platform::Task<void> inner) { return inner; }, std::move(task));
        executor.runUntilIdle();
        ASSERT_TRUE(handle.isFinished());
    }
};

TEST_F(PresetReset, EachScopeRecordsItsStepAndClearsWhatItNames) {
    struct Case {
        BarResetScope scope;
        std::string name;
        bool clearsSettings;
    };
    for (const Case& c :
         std::vector<Case>{{BarResetScope::arrangement, "Reset Arrangement", false},
                           {BarResetScope::allSettings, "Reset All Settings", true}}) {
        // Both logs outlive a pass, so without clearing them front() would still show the first
        // scope's step and the size check would count two.
        host->recorded.clear();
        host->steps.clear();
        // Seeded and pinned again in each pass, so the clearing checks start from known values
        // whatever the pass before left.
        setValue(builtin::focus, 4);
        coordinator->setPinnedMaterial(BarMaterial::solid(CodableColor{1, 0, 0, 1}));
        // The first pass already adds a version, so the check compares with a count taken here and
        // not with a fixed number.
        const auto versionsBefore = history->loadIndex().entries.size();

        coordinator->resetConfiguration(c.scope);
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(host->recorded.size(), 1u);
        const SettingsCommand& step = host->recorded.front();
        EXPECT_EQ(step.name, c.name);
        EXPECT_EQ(host->steps.front(), "settle") << "earlier edits become a step of their own";
        EXPECT_EQ(value(builtin::focus), SettingsValue::integer(4))
            << "nothing changes in this turn";
        executor.runUntilIdle();

        EXPECT_EQ(value(builtin::focus).has_value(), !c.clearsSettings) << c.name;
        EXPECT_EQ(coordinator->pinnedMaterial().has_value(), !c.clearsSettings);
        if (c.clearsSettings) {
            // Resetting all settings does not leave the layout bag blank: the schema version
            // stands in it afterwards.
            EXPECT_EQ(settings->bag(builtin::flexLayout).values.at("placementSchemaVersion"),
                      SettingsValue::integer(1));
            EXPECT_NE(std::ranges::find(host->steps, "keymapMonitor"), host->steps.end());
            EXPECT_NE(std::ranges::find(host->steps, "focusLive"), host->steps.end());
        }
        EXPECT_EQ(history->loadIndex().entries.size(), versionsBefore + 1)
            << "a reset keeps a version even when nothing changed";
        EXPECT_TRUE(std::filesystem::exists(configURL()));
    }
}

TEST_F(PresetReset, UndoingAResetBringsBackEveryBagAndDropsBagsAddedSince) {
    setValue(builtin::focus, 4);
    // A second bag under a test id shows that the restore is not limited to the built-in ones.
    setValue("app.test.kept", 5);
    coordinator->setPinnedMaterial(BarMaterial::material("frosted", CodableColor{}));
    coordinator->resetConfiguration(BarResetScope::allSettings);
    executor.runUntilIdle();
    // Seeded after the reset, so the restore point cannot know it. Its absence later shows that a
    // restore removes bags and does not merely lay the old ones over the present ones.
    setValue("app.test.added", 6);

    // A copy, because restore points into its backward list and is used for two restores; a
    // reference into host->recorded could dangle if that list grew.
    const SettingsCommand step = host->recorded.front();
    ASSERT_EQ(step.backward.size(), 1u);
    const auto* restore = std::get_if<SettingsMutation::Restore>(&step.backward.front().value());
    ASSERT_NE(restore, nullptr);
    // The reset itself logs focusLive, so the log must be empty for the later find to speak of the
    // restore.
    host->steps.clear();
    run(PresetCoordinator::applyRestorePoint(coordinator, restore->point));
    EXPECT_EQ(value(builtin::focus), SettingsValue::integer(4));
    EXPECT_EQ(value("app.test.kept"), SettingsValue::integer(5));
    EXPECT_FALSE(value("app.test.added"));
    EXPECT_EQ(coordinator->pinnedMaterial(), BarMaterial::material("frosted", CodableColor{}));
    EXPECT_NE(std::ranges::find(host->steps, "focusLive"), host->steps.end());

    // Putting back a point whose look leaves the focus bag as it is asks no live apply of it.
    host->steps.clear();
    run(PresetCoordinator::applyRestorePoint(coordinator, restore->point));
    EXPECT_EQ(std::ranges::find(host->steps, "focusLive"), host->steps.end());
    EXPECT_NE(std::ranges::find(host->steps, "keymapMonitor"), host->steps.end());
}

TEST_F(PresetReset, ABarTornDownWhileAResetRefreshesTakesTheCoordinatorWithIt) {
    // The refresh now waits one second of the test executor's clock, which leaves a gap in which
    // the bar can go away.
    host->refreshTakes = std::chrono::seconds(1);
    host->refreshExecutor = &executor;
    BarRestorePoint look;
    look.look = BarLookRestore{};
    // Covers both scopes and two restore points, one with a look assigned and one left at its
    // defaults, since each can be waiting on a refresh.
    const std::function<platform::Task<void>(std::weak_ptr<PresetCoordinator>)> starts[] = {
        [](std::weak_ptr<PresetCoordinator> weak) {
            return PresetCoordinator::applyReset(std::move(weak), BarResetScope::arrangement);
        },
        [](std::weak_ptr<PresetCoordinator> weak) {
            return PresetCoordinator::applyReset(std::move(weak), BarResetScope::allSettings);
        },
        [look](std::weak_ptr<PresetCoordinator> weak) {
            return PresetCoordinator::applyRestorePoint(std::move(weak), look);
        },
        [](std::weak_ptr<PresetCoordinator> weak) {
            return PresetCoordinator::applyRestorePoint(std::move(weak), BarRestorePoint{});
        },
    };
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        // The pass before ended by dropping the coordinator, so a new one is needed first.
        build();
        const std::weak_ptr<PresetCoordinator> weak = coordinator;
        auto handle = platform::spawn(
            executor, [](platform::Task<void> inner) { return inner; }, starts[i](weak));
        // Runs what is ready without passing the second, so the step stays parked in its refresh.
        executor.runUntilIdle();
        ASSERT_FALSE(handle.isFinished()) << i << ": the refresh is under way";
        // Gives up the fixture's own reference. If weak has not expired after this, the parked
        // step is holding another one.
        coordinator.reset();
        EXPECT_TRUE(weak.expired()) << i << ": the waiting step keeps the coordinator alive";
        // The refresh ends with the coordinator already gone, and the step must still run to its
        // end.
        executor.advanceBy(std::chrono::seconds(1));
        EXPECT_TRUE(handle.isFinished()) << i;
    }
}

// The coordinator is alive here and only the bar is missing. Both tasks must finish all the same,
// which run() asserts, and leave no step in the host's log, not even settle.
TEST_F(PresetReset, WithoutTheBarNothingIsResetOrRestored) {
    setValue(builtin::focus, 4);
    host->present = false;
    run(PresetCoordinator::applyReset(coordinator, BarResetScope::allSettings));
    EXPECT_EQ(value(builtin::focus), SettingsValue::integer(4));
    BarRestorePoint point;
    point.look = BarLookRestore{};
    run(PresetCoordinator::applyRestorePoint(coordinator, point));
    EXPECT_EQ(value(builtin::focus), SettingsValue::integer(4));
    EXPECT_TRUE(host->steps.empty());
}

} // namespace
} // namespace vorlane
