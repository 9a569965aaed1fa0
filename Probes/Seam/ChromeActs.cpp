/*
 * Runs single steps of a bar's chrome, panel and marking work by looking up the part concerned and
 * skipping the step when it is absent. Seeding differs: it changes the settings store and calls no
 * coordinator, so a check follows it with a call such as applyPresence.
 */
#include "Probes/Seam/ChromeActs.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

#include <optional>
#include <utility>

namespace vorlane::driving {

void loadChrome(BarController& bar) {
    platform::assertMainThread("driving.loadChrome");
    if (const auto& chrome = bar.chromeCoordinator()) {
        chrome->loadChromeExtension();
    }
}

void applyChromeAgain(BarController& bar) {
    platform::assertMainThread("driving.applyChromeAgain");
    if (const auto& chrome = bar.chromeCoordinator()) {
        chrome->applyChrome(std::nullopt);
    }
}

void applyPresence(BarController& bar) {
    platform::assertMainThread("driving.applyPresence");
    if (const auto& chrome = bar.chromeCoordinator()) {
        chrome->applyPresence();
    }
}

void stopRevealWatches(BarController& bar) {
    platform::assertMainThread("driving.stopRevealWatches");
    if (const auto& chrome = bar.chromeCoordinator()) {
        chrome->stopRevealWatch();
        chrome->stopFullscreenRevealWatch();
    }
}

void showPanel(BarController& bar) {
    platform::assertMainThread("driving.showPanel");
    if (const auto& substrate = bar.substrate()) {
        substrate->show();
    }
}

void markActiveItem(BarController& bar) {
    platform::assertMainThread("driving.markActiveItem");
    if (const auto& render = bar.renderCoordinator()) {
        render->markActiveItem();
    }
}

void seedChromeValuesWithoutStep(BarController& bar,
                                 const std::map<std::string, std::string>& values) {
    platform::assertMainThread("driving.seedChromeValuesWithoutStep");
    const auto& store = bar.settingsStore();
    if (!store) {
        return;
    }
    // The stored bag is read first and changed locally because seed takes a whole bag; starting
    // from an empty one would leave out the keys the caller did not name.
    auto bag = store->bag(builtin::chrome);
    for (const auto& [key, value] : values) {
        // Overwrites a key that is already stored, where a plain insert would keep the old value:
        // with a=1 and b=2 stored and b=3 given, the bag becomes a=1, b=3.
        bag.values.insert_or_assign(key, SettingsValue::text(value));
    }
    store->seed(std::move(bag), builtin::chrome);
}

} // namespace vorlane::driving
