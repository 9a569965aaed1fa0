// The panel surface probes' actions on a bar controller over recording doubles: what each writes
// for the materials extension, the wait before the bar applies it, and nothing after the bar
// went.
#include "Probes/Kit/PanelSurfaceActions.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

class PanelSurfaceActionsTest : public vorlane::test_support::ControllerHarness {
protected:
    std::vector<std::string> applies() const {
        return traceOf(
            {"settings.applyBarMaterial", "chrome.loadChromeExtension", "chrome.applyChrome"});
    }
    std::vector<std::string> writes() const {
        std::vector<std::string> texts;
        // Written as the settings window's controls write: through its editing port.
        for (const auto& write : settingsCoordinator->edits) {
            texts.push_back(write.extensionID + " " + write.key + "=" + write.value);
        }
        return texts;
    }
};

TEST_F(PanelSurfaceActionsTest, AMaterialIsWrittenThenInstalledAfterTheWait) {
    build();
    auto task = platform::spawn(executor, [bar = std::weak_ptr<BarController>(controller), this] {
        return applyMaterialValue("glass", bar, &executor);
    });
    executor.runUntilIdle();
    EXPECT_EQ(writes(), std::vector<std::string>{builtin::materials + " material=glass"});
    EXPECT_TRUE(applies().empty()) << "applied before the write had its time";
    executor.advanceBy(249ms);
    EXPECT_TRUE(applies().empty());
    executor.advanceBy(1ms);
    EXPECT_EQ(applies(), std::vector<std::string>{"settings.applyBarMaterial"});
}

TEST_F(PanelSurfaceActionsTest, OpacityAndTintAreWrittenAsWholeNumbersThenTheChromeApplies) {
    build();
    auto opacity =
        platform::spawn(executor, [bar = std::weak_ptr<BarController>(controller), this] {
            return applyOpacityPercent(42, bar, &executor);
        });
    executor.runUntilIdle();
    executor.advanceBy(250ms);
    EXPECT_EQ(applies(),
              (std::vector<std::string>{"chrome.loadChromeExtension", "chrome.applyChrome"}));

    auto tint = platform::spawn(executor, [bar = std::weak_ptr<BarController>(controller), this] {
        return applyTint(CodableColor{0.05, 0.15, 0.95, 1.0}, 60, bar, &executor);
    });
    executor.runUntilIdle();
    executor.advanceBy(250ms);
    EXPECT_EQ(writes(),
              (std::vector<std::string>{builtin::materials + " opacity=42",
                                        builtin::materials + " tintColor=0.05,0.15,0.95,1.0",
                                        builtin::materials + " tintStrength=60"}));
    EXPECT_EQ(applies().size(), 4u);
}

TEST_F(PanelSurfaceActionsTest, ABarGoneDuringTheWaitIsLeftAlone) {
    build();
    auto settings = settingsCoordinator;
    auto task = platform::spawn(executor, [bar = std::weak_ptr<BarController>(controller), this] {
        return applyMaterialValue("glass", bar, &executor);
    });
    executor.runUntilIdle();
    controller.reset();
    executor.advanceBy(250ms);
    EXPECT_TRUE(applies().empty());
    EXPECT_EQ(settings->edits.size(), 1u);
}

TEST_F(PanelSurfaceActionsTest, AChromeTickAppliesTheChromeAndOnlyWhenAskedTheMaterial) {
    build();
    chromeTick(*controller, false);
    EXPECT_EQ(applies(), std::vector<std::string>{"chrome.applyChrome"});
    chromeTick(*controller, true);
    EXPECT_EQ(applies(), (std::vector<std::string>{"chrome.applyChrome", "chrome.applyChrome",
                                                   "settings.applyBarMaterial"}));
    clearBarMaterial(*controller);
    EXPECT_EQ(traceOf({"settings.removeBarSurface"}).size(), 1u);
}

} // namespace
} // namespace vorlane::probes
