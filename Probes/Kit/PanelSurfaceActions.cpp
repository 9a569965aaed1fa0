#include "Probes/Kit/PanelSurfaceActions.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/CanvasActs.h"
#include "Probes/Seam/ChromeActs.h"

namespace vorlane::probes {

namespace {

void writeMaterialsSetting(BarController& bar, const std::string& key, const std::string& value) {
    driving::writeSetting(bar, builtin::materials, key, value);
}

void reloadAndApplyChrome(BarController& bar) {
    driving::loadChrome(bar);
    chromeTick(bar, false);
}

} // namespace

platform::Task<void> applyMaterialValue(std::string value, std::weak_ptr<BarController> bar,
                                        platform::Executor* executor) {
    platform::assertMainThread("applyMaterialValue");
    if (auto live = bar.lock()) {
        writeMaterialsSetting(*live, "material", value);
    } else {
        co_return;
    }
    co_await platform::sleepFor(*executor, settingsApplyWait);
    if (auto live = bar.lock()) {
        driving::applyBarMaterial(*live);
    }
}

platform::Task<void> applyOpacityPercent(int percent, std::weak_ptr<BarController> bar,
                                         platform::Executor* executor) {
    platform::assertMainThread("applyOpacityPercent");
    if (auto live = bar.lock()) {
        writeMaterialsSetting(*live, "opacity", std::to_string(percent));
    } else {
        co_return;
    }
    co_await platform::sleepFor(*executor, settingsApplyWait);
    if (auto live = bar.lock()) {
        reloadAndApplyChrome(*live);
    }
}

platform::Task<void> applyTint(CodableColor color, int strength, std::weak_ptr<BarController> bar,
                               platform::Executor* executor) {
    platform::assertMainThread("applyTint");
    if (auto live = bar.lock()) {
        writeMaterialsSetting(*live, "tintColor", color.settingsToken());
        writeMaterialsSetting(*live, "tintStrength", std::to_string(strength));
    } else {
        co_return;
    }
    co_await platform::sleepFor(*executor, settingsApplyWait);
    if (auto live = bar.lock()) {
        reloadAndApplyChrome(*live);
    }
}

void chromeTick(BarController& bar, bool reapplyMaterial) {
    platform::assertMainThread("chromeTick");
    driving::applyChromeAgain(bar);
    driving::shapePanelCorners(bar, PanelCornerShape::square());
    if (reapplyMaterial) {
        driving::applyBarMaterial(bar);
    }
}

void clearBarMaterial(BarController& bar) {
    platform::assertMainThread("clearBarMaterial");
    driving::removeBarSurfaceAsAtStop(bar);
}

} // namespace vorlane::probes
