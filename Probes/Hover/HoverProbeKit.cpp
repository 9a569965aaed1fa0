// The hover checks' fixture bar and readings.
#include "Probes/Hover/HoverProbeKit.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/SettingsWriting.h"

#include <cmath>

namespace vorlane::probes {

// Gives the hover probes their common steps: building a bar over made-up windows, writing a chrome
// setting so that it takes effect, reading an item's lift, and ending a run. The two coroutines
// assert the main thread and take their strings by value, since they may suspend while using them.
// Readings are looked up by identity each time, so a probe can keep an identity across renders. A
// run ends through finishHoverProbe once, after its last reading, because that stops the bar.
platform::Task<std::shared_ptr<BarController>>
makeHoverFixtureBar(std::string prefix, std::string titlePrefix, int count) {
    platform::assertMainThread("HoverProbeKit.makeHoverFixtureBar");
    std::vector<WindowInfo> windows;
    for (int index = 0; index < count; ++index) {
        windows.push_back(makeDragProbeWindow(prefix + std::to_string(index),
                                              titlePrefix + std::to_string(index)));
    }
    auto service = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    co_return co_await makeProbeBarController(service, spaces, false);
}

platform::Task<void> writeChromeHoverSetting(std::shared_ptr<BarController> bar, std::string key,
                                             std::string value) {
    platform::assertMainThread("HoverProbeKit.writeChromeHoverSetting");
    std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    // The write is awaited before the refresh, so the chrome loaded by the refresh sees the new
    // value.
    co_await driving::writeSettingAsWindow(*bar, std::move(owner), std::move(key),
                                           std::move(value));
    co_await refreshProbeBarUnlessDragging(bar);
}

// Summing both axes gives one figure for a horizontal or a vertical bar, whatever the direction:
// (0, -9) and (9, 0) both read 9. It uses contentTranslation, not the presented one the motion
// probe samples.
double hoverLiftOf(const inspection::HoverItemReading& item) {
    if (!item.contentTranslation) {
        return 0;
    }
    return std::abs(item.contentTranslation->x) + std::abs(item.contentTranslation->y);
}

std::optional<inspection::HoverItemReading> hoverItem(const BarController& bar,
                                                      const std::string& identity) {
    for (auto& item : inspection::hoverItems(bar)) {
        if (item.identity == identity) {
            // Hands back its own reading, so it stays valid after the list is gone, but it does
            // not follow later changes.
            return item;
        }
    }
    return std::nullopt;
}

platform::Point rectCentre(const platform::Rect& rect) {
    return {rect.midX(), rect.midY()};
}

void finishHoverProbe(ProbeReport& report, const ProbeOutput& output, std::string_view tag,
                      bool passed, std::string_view detail,
                      const std::shared_ptr<BarController>& bar) {
    probeBarStopper(bar)();
    // Restoring is optional. It comes after the bar has stopped and before the report ends the
    // run, so the stores are back in place by the time the result is given.
    if (output.restoreStores) {
        output.restoreStores();
    }
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       std::string(detail),
                   passed ? 0 : 1);
}

std::string liftText(double value) {
    return platform::formatFixed(value, 2);
}

} // namespace vorlane::probes
