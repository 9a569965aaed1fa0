/*
 * Changes a running bar's settings and, for the acts that touch a stored value, returns a task
 * that polls the store until the change can be read back. The checks run in plain functions at the
 * call itself, and so does the edit, except in forgetStoredSetting, whose removal is part of the
 * returned task. The wait owns copies of its strings and only a weak pointer to the store, so it
 * borrows nothing from the caller and does not keep the store alive. Grouping and saving the bar
 * state answer directly, with no wait.
 */
#include "Probes/Seam/SettingsWriting.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Probes/Seam/StoreDriving.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/BarController.h"

#include <memory>
#include <optional>
#include <utility>

namespace vorlane::driving {

namespace {

// A write lands within a few turns (its task's start, the store, the coalesced live apply); a
// bar that has not taken it by this many has lost it.
constexpr int landingTurnBudget = 64;

// None stands both for a key with no stored text and for a store already gone, so a wait for none
// is also met once the store has been destroyed.
std::optional<std::string> storedText(const std::weak_ptr<SettingsStore>& store,
                                      const std::string& extensionID, const std::string& key) {
    const auto live = store.lock();
    return live ? live->reader(extensionID)->string(key) : std::nullopt;
}

// Turns of the bar's executor until the stored text is `expected` (none: nothing stored), then
// one more, for the live apply the landing posted; false when it never became so.
platform::Task<bool> awaitStored(platform::Executor* executor, std::weak_ptr<SettingsStore> store,
                                 std::string extensionID, std::string key,
                                 std::optional<std::string> expected) {
    // Without an executor there are no turns to give up, so the store is compared once, as it
    // stands now.
    if (!executor) {
        co_return storedText(store, extensionID, key) == expected;
    }
    // The turn is yielded before each look. A text that lands during the third turn is seen on the
    // third pass, and the task ends after a fourth yield; one that never lands costs 64 yields.
    for (int turn = 0; turn < landingTurnBudget; ++turn) {
        co_await platform::yieldNow(*executor);
        if (storedText(store, extensionID, key) == expected) {
            co_await platform::yieldNow(*executor);
            co_return true;
        }
    }
    co_return false;
}

// Gives the plain functions below a refusal in task form, so they need not be coroutines
// themselves.
platform::Task<bool> nothingWritten() {
    co_return false;
}

} // namespace

platform::Task<bool> writeSettingAsWindow(BarController& bar, std::string extensionID,
                                          std::string key, std::string value) {
    platform::assertMainThread("driving.writeSettingAsWindow");
    // The store is tested first, so a bar without one is never written to. The strings are passed
    // unmoved here because the wait below still needs them.
    if (!bar.settingsStore() || !writeSetting(bar, extensionID, key, value)) {
        return nothingWritten();
    }
    return awaitStored(seam::readoutOf(bar).executor, bar.settingsStore(), std::move(extensionID),
                       std::move(key), std::move(value));
}

platform::Task<bool> writeSettingValueAsWindow(BarController& bar, std::string extensionID,
                                               std::string key, SettingsValue value) {
    return writeSettingAsWindow(bar, std::move(extensionID), std::move(key),
                                settingsValueText(value));
}

platform::Task<bool> seedSettingWithoutStep(BarController& bar, std::string extensionID,
                                            std::string key, SettingsValue value) {
    platform::assertMainThread("driving.seedSettingWithoutStep");
    const auto& settings = bar.settingsCoordinator();
    if (!settings || !bar.settingsStore()) {
        return nothingWritten();
    }
    // The text to wait for is taken before the value is moved into the map.
    std::optional<std::string> expected = settingsValueText(value);
    decltype(SettingsBag::values) values;
    values.insert_or_assign(key, std::move(value));
    // The merge comes before the apply, so the bar is brought in line with the new value and not
    // the previous one.
    settings->mergeIntoBag(values, extensionID);
    settings->applyChromeChange(extensionID, key);
    return awaitStored(seam::readoutOf(bar).executor, bar.settingsStore(), std::move(extensionID),
                       std::move(key), std::move(expected));
}

platform::Task<bool> forgetStoredSetting(BarController& bar, std::string extensionID,
                                         std::string key) {
    platform::assertMainThread("driving.forgetStoredSetting");
    const auto& settings = bar.settingsCoordinator();
    const auto& store = bar.settingsStore();
    if (!settings || !store) {
        return nothingWritten();
    }
    const std::weak_ptr<SettingsStore> weakStore = store;
    const auto executor = seam::readoutOf(bar).executor;
    // The lambda captures nothing and takes everything as parameters: parameters live in the
    // coroutine's own frame, while captures would die with the temporary lambda when this
    // statement ends.
    return
        [](std::shared_ptr<SettingsCoordinating> coordinator, std::weak_ptr<SettingsStore> weak,
           platform::Executor* turns, std::string owner, std::string name) -> platform::Task<bool> {
            if (const auto live = weak.lock()) {
                // The locked pointer holds the store until the removal finishes, and the apply
                // below waits for that. The writer takes the key first and the extension second,
                // the reverse of applyChromeChange.
                co_await live->writer()->removeValue(name, owner);
            }
            coordinator->applyChromeChange(owner, name);
            co_return co_await awaitStored(turns, weak, owner, name, std::nullopt);
        }(settings, weakStore, executor, std::move(extensionID), std::move(key));
}

void setGrouping(BarController& bar, bool grouped) {
    platform::assertMainThread("driving.setGrouping");
    // An unchanged switch returns here, before writeSetting could record an undo step for it.
    if (grouped == seam::readoutOf(bar).groupedActive) {
        return;
    }
    (void)writeSetting(bar, builtin::groupingSettings,
                       std::string(GroupingSettingsExtension::groupByAppSettingsKey),
                       grouped ? "true" : "false");
}

bool saveBarStateNow(BarController& bar) {
    platform::assertMainThread("driving.saveBarStateNow");
    const auto& presets = bar.presetCoordinator();
    return presets && presets->persistState();
}

} // namespace vorlane::driving
