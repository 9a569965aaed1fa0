// The menu verification pass's stand-ins: the stored windows answered in order and nothing
// done; the one Space; a trash whose emptiness nothing changes; change tokens that do nothing
// however often disposed; the settings dispatch handler reached only through its identifier;
// the sweep stubs answering nothing to reclaim.
#include "Probes/Menus/MenuVerificationServices.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

WindowInfo window(const std::string& owner, int number, const std::string& title) {
    WindowInfo info;
    info.identity = ItemIdentity{"window:" + owner + ":" + std::to_string(number)};
    info.ownerBundleID = owner;
    info.title = title;
    return info;
}

class MenuVerificationServicesTest : public vorlane::test_support::ExecutorFixture {
protected:
    // The task ran to its end on the executor.
    void run(platform::Task<void> task) {
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady());
    }
};

TEST_F(MenuVerificationServicesTest, TheWindowServiceAnswersItsWindowsInOrderAndDoesNothing) {
    const std::vector<WindowInfo> cases[] = {
        {},
        {window("app.vorlane.fixture.browser", 101, "Start Page"),
         window("app.vorlane.fixture.editor", 202, "main.cpp")},
        {window("app.vorlane.fixture.editor", 202, "main.cpp"),
         window("app.vorlane.fixture.browser", 101, "Start Page")},
    };
    for (const auto& windows : cases) {
        StubWindowService service(windows);
        ASSERT_EQ(service.currentWindows().size(), windows.size());
        for (std::size_t index = 0; index < windows.size(); ++index) {
            EXPECT_EQ(service.currentWindows()[index].identity, windows[index].identity);
            EXPECT_EQ(service.currentWindows()[index].title, windows[index].title);
        }
        EXPECT_TRUE(service.focusOrder().empty());
        const ItemIdentity first{"window:app.vorlane.fixture.browser:101"};
        EXPECT_EQ(finish(service.captureToken(first)), std::nullopt);
        run(service.minimize(first));
        run(service.close(first));
        run(service.hide(first));
        run(service.move(first, platform::Point{10, 10}));
        // Nothing the caller asks changes what it lists.
        EXPECT_EQ(service.currentWindows().size(), windows.size());
    }
}

TEST_F(MenuVerificationServicesTest, TheSpaceServiceHasOneSpaceWithNoWindows) {
    StubSpaceService spaces;
    EXPECT_EQ(spaces.currentSpace(), "space.1");
    EXPECT_EQ(spaces.currentPhysicalSpace(), "space.1");
    EXPECT_EQ(spaces.orderedSpaces(), std::vector<std::string>{"space.1"});
    run(spaces.requestSwitch("space.2"));
    EXPECT_EQ(spaces.currentSpace(), "space.1");
    EXPECT_TRUE(spaces.windows("space.1").empty());
    EXPECT_TRUE(spaces.windowSpaces(101).empty());
    EXPECT_TRUE(spaces.fullscreenWindows().empty());
    int called = 0;
    const auto token = spaces.onSpaceChange([&called] { ++called; });
    ASSERT_NE(token, nullptr);
    token->dispose();
    token->dispose();
    EXPECT_EQ(called, 0);
}

TEST_F(MenuVerificationServicesTest, TheTrashKeepsItsEmptinessWhateverIsDone) {
    for (const bool empty : {true, false}) {
        FixedTrashService trash(empty);
        int changes = 0;
        const auto token = trash.onChange([&changes] { ++changes; });
        EXPECT_EQ(trash.isEmpty(), empty);
        run(trash.empty());
        EXPECT_EQ(trash.isEmpty(), empty);
        run(trash.trash({"/tmp/nothing-real"}));
        trash.open();
        EXPECT_EQ(trash.isEmpty(), empty);
        token->dispose();
        token->dispose();
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(MenuVerificationServicesTest, TheAppServiceHasNoIconNameOrRunningApplication) {
    StubAppService apps;
    EXPECT_EQ(finish(apps.appIconToken("app.vorlane.fixture.editor")), std::nullopt);
    EXPECT_EQ(finish(apps.installedApplicationName("app.vorlane.fixture.editor")), std::nullopt);
    EXPECT_TRUE(apps.runningApps().empty());
    run(apps.activate("app.vorlane.fixture.editor"));
    EXPECT_TRUE(apps.runningApps().empty());
}

TEST_F(MenuVerificationServicesTest, TheDispatchHandlerSetsItsCellOnlyWhenItsCommandIsDispatched) {
    struct Case {
        const char* name;
        std::vector<std::string> dispatches;
        bool reached;
        bool dispatched;
    };
    const Case cases[] = {
        {"not dispatched", {}, false, false},
        {"another identifier", {"app.vorlane.bar.other"}, false, false},
        {"once", {"app.vorlane.bar.settings"}, true, true},
        {"twice", {"app.vorlane.bar.settings", "app.vorlane.bar.settings"}, true, true},
    };
    for (const auto& c : cases) {
        CommandRegistryHost registry("app.vorlane");
        const auto cell = std::make_shared<SettingsDispatchCell>();
        const auto token =
            registry.registerCommand("app.vorlane.bar.settings", settingsDispatchHandler(cell));
        bool anyReached = false;
        for (const auto& id : c.dispatches) {
            anyReached = finish(registry.dispatch(id)) || anyReached;
        }
        EXPECT_EQ(anyReached, c.reached) << c.name;
        EXPECT_EQ(cell->dispatched, c.dispatched) << c.name;
    }
}

TEST_F(MenuVerificationServicesTest, TheSweepStubsAnswerNothingToReclaim) {
    EXPECT_EQ(assetSweepStatusReadStub(), AssetSweepStatus::nothingToReclaim());
    std::optional<AssetSweepStatus> swept;
    reclaimUnusedMediaStub([&swept](AssetSweepStatus status) { swept = status; });
    EXPECT_EQ(swept, AssetSweepStatus::nothingToReclaim());
    reclaimUnusedMediaStub({});
}

} // namespace
} // namespace vorlane::probes
