// The fixture bar's service stand-ins and the inert ones: what each answers, what the stand-ins
// record of the bar's requests, and how a Space change reaches the handlers.
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/InertProbeBar.h"

#include "Platform/Lifetime/Disposable.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

class DragProbeServicesTest : public vorlane::test_support::ExecutorFixture {
protected:
    using ExecutorFixture::finish;
    void finish(platform::Task<void> task) {
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        task.result();
    }
};

std::vector<std::string> tokens(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> texts;
    for (const auto& identity : identities) {
        texts.push_back(identity.token);
    }
    return texts;
}

struct FocusCase {
    const char* name;
    int windowCount;
    std::optional<std::string> override;
    std::vector<std::string> expected;
};

class DragProbeFocusOrder : public DragProbeServicesTest,
                            public ::testing::WithParamInterface<FocusCase> {};

TEST_P(DragProbeFocusOrder, AnswersOneIdentity) {
    DragProbeWindowService service;
    const std::vector<std::string> names{"a", "b", "c"};
    for (int index = 0; index < GetParam().windowCount; ++index) {
        service.windows.push_back(makeDragProbeWindow(names[index], "T"));
    }
    if (GetParam().override) {
        service.frontmostOverride = ItemIdentity{*GetParam().override};
    }
    EXPECT_EQ(tokens(service.focusOrder()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragProbeFocusOrder,
    ::testing::Values(FocusCase{"NoOverride", 3, std::nullopt, {"probe.drag.a"}},
                      FocusCase{"OverrideNamesTheSecond", 3, "probe.drag.b", {"probe.drag.b"}},
                      FocusCase{"OverrideNamesNoWindow", 3, "probe.drag.zz", {"probe.drag.a"}},
                      FocusCase{"NoWindows", 0, "probe.drag.a", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragProbeServicesTest, TheProviderStandsInForTheWindowsAndFeedsTheFocusOrder) {
    DragProbeWindowService service;
    service.windows = {makeDragProbeWindow("a", "A")};
    service.spaceAwareProvider = [] {
        return std::vector<WindowInfo>{makeDragProbeWindow("x", "X"),
                                       makeDragProbeWindow("y", "Y")};
    };
    service.frontmostOverride = ItemIdentity{"probe.drag.a"};
    ASSERT_EQ(service.currentWindows().size(), 2u);
    EXPECT_EQ(service.currentWindows()[1].identity.token, "probe.drag.y");
    // The override names no window the provider lists.
    EXPECT_EQ(tokens(service.focusOrder()), std::vector<std::string>{"probe.drag.x"});
}

TEST_F(DragProbeServicesTest, RaisesAreRecordedInOrderAndOtherVerbsRecordNothing) {
    DragProbeWindowService service;
    service.windows = {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B")};
    finish(service.raise(ItemIdentity{"probe.drag.b"}));
    finish(service.minimize(ItemIdentity{"probe.drag.a"}));
    finish(service.close(ItemIdentity{"probe.drag.a"}));
    finish(service.raise(ItemIdentity{"probe.drag.a"}));
    EXPECT_EQ(tokens(service.raised), (std::vector<std::string>{"probe.drag.b", "probe.drag.a"}));
    EXPECT_EQ(service.windows.size(), 2u);
    EXPECT_EQ(finish(service.captureToken(ItemIdentity{"probe.drag.a"})), std::nullopt);
}

TEST_F(DragProbeServicesTest, ASwitchRequestIsRecordedButChangesNothing) {
    DragProbeSpaceService spaces;
    spaces.currentSpaceID = "probe.space";
    int calls = 0;
    spaces.onSpaceChange([&calls] { ++calls; });
    finish(spaces.requestSwitch("other"));
    EXPECT_EQ(spaces.switchRequests, std::vector<std::string>{"other"});
    EXPECT_EQ(spaces.currentSpace(), "probe.space");
    EXPECT_EQ(spaces.currentPhysicalSpace(), "probe.space");
    EXPECT_EQ(calls, 0);
}

TEST_F(DragProbeServicesTest, ASpaceChangeRunsEveryHandlerInOrderEvenOneRegisteredTwice) {
    DragProbeSpaceService spaces;
    spaces.currentSpaceID = "one";
    std::vector<std::string> calls;
    const auto first = [&] { calls.push_back("first:" + *spaces.currentSpace()); };
    spaces.onSpaceChange(first);
    const auto token = spaces.onSpaceChange([&] { calls.push_back("second"); });
    spaces.onSpaceChange(first);
    // Disposing a token leaves its handler registered.
    token->dispose();
    spaces.setCurrentSpaceID("two");
    EXPECT_EQ(spaces.currentSpaceID, "two");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:two", "second", "first:two"}));
}

TEST_F(DragProbeServicesTest, TheRosterAnswersSpacesInTextOrderAndNothingForAnUnknownSpace) {
    DragProbeSpaceService spaces;
    spaces.currentSpaceID = "b";
    spaces.rosterBySpace = {{"b", {makeDragProbeWindow("a", "A")}}, {"a", {}}};
    EXPECT_EQ(spaces.orderedSpaces(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(spaces.windows("elsewhere").empty());
    ASSERT_EQ(spaces.windows("b").size(), 1u);
    EXPECT_EQ(spaces.windowSpaces(4242), std::vector<std::string>{"b"});
    EXPECT_TRUE(spaces.fullscreenWindows().empty());
}

TEST_F(DragProbeServicesTest, AFixtureWindowIsNamedAfterItsNameAndOwnedByItsBundle) {
    const auto plain = makeDragProbeWindow("a", "A");
    EXPECT_EQ(plain.identity.token, "probe.drag.a");
    EXPECT_EQ(plain.ownerBundleID, "app.vorlane.probe.a");
    EXPECT_EQ(plain.title, "A");
    EXPECT_FALSE(plain.isFullScreen);
    EXPECT_FALSE(plain.isMinimized);
    EXPECT_EQ(makeDragProbeWindow("b", "B", "app.vorlane.fixture.editor").ownerBundleID,
              "app.vorlane.fixture.editor");
}

TEST_F(DragProbeServicesTest, TheApplicationStandInKnowsNoApplication) {
    DragProbeAppService apps;
    EXPECT_EQ(finish(apps.appIconToken("app.vorlane.probe.a")), std::nullopt);
    EXPECT_EQ(finish(apps.installedApplicationName("app.vorlane.probe.a")), std::nullopt);
    EXPECT_TRUE(apps.runningApps().empty());
}

TEST_F(DragProbeServicesTest, TheInertServicesAnswerNothingOnEveryCall) {
    InertProbeWindowService windows;
    InertProbeSpaceService spaces;
    InertProbeAppService apps;
    int calls = 0;
    const auto token = spaces.onSpaceChange([&calls] { ++calls; });
    ASSERT_NE(token, nullptr);
    token->dispose();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(windows.currentWindows().empty());
        EXPECT_TRUE(windows.focusOrder().empty());
        EXPECT_EQ(finish(windows.captureToken(ItemIdentity{"window:x:1"})), std::nullopt);
        finish(windows.raise(ItemIdentity{"window:x:1"}));
        EXPECT_EQ(spaces.currentSpace(), std::nullopt);
        EXPECT_EQ(spaces.currentPhysicalSpace(), std::nullopt);
        EXPECT_TRUE(spaces.orderedSpaces().empty());
        finish(spaces.requestSwitch("one"));
        EXPECT_TRUE(spaces.windowSpaces(1).empty());
        EXPECT_TRUE(spaces.windows("one").empty());
        EXPECT_TRUE(spaces.fullscreenWindows().empty());
        EXPECT_EQ(finish(apps.appIconToken("x")), std::nullopt);
        EXPECT_EQ(finish(apps.installedApplicationName("x")), std::nullopt);
        EXPECT_TRUE(apps.runningApps().empty());
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vorlane::probes
