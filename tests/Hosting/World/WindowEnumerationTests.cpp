// Which windows count as real windows of an application, over the simulated desktop: the record
// rules of the window list, the element-tree acceptance rule, resolved titles, the element cache
// and the focused window.
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane {
namespace {

using platform::SimulatedDesktop;
using platform::SimulatedWindowDescription;

SimulatedWindowDescription
windowOf(std::int32_t pid, std::uint32_t number, std::string title,
         std::optional<std::string> subrole = std::string("AXStandardWindow")) {
    SimulatedWindowDescription description;
    description.pid = pid;
    description.number = number;
    description.title = std::move(title);
    description.subrole = std::move(subrole);
    return description;
}

// An accepted window as (window number, application identifier, title).
using AcceptedSummary = std::tuple<std::uint32_t, std::string, std::string>;

// Every accepted window, ascending by window number.
std::vector<AcceptedSummary> sortedAccepted(WindowEnumeration& enumeration) {
    std::vector<AcceptedSummary> windows;
    for (const auto& accepted : enumeration.acceptedWindows()) {
        windows.emplace_back(accepted.record.cgWindowID, accepted.record.ownerBundleID,
                             accepted.title);
    }
    std::sort(windows.begin(), windows.end());
    return windows;
}

class WindowEnumerationTest : public ::testing::Test {
protected:
    WindowEnumerationTest() {
        desktop->addDesktopSpace();
        desktop->addApplication(10, std::string("org.example.Editor"));
        desktop->addApplication(20, std::string("org.example.Viewer"));
    }

    WindowQuality qualityOf(const std::unordered_map<WindowIdentityKey, WindowQuality>& qualities,
                            const std::string& bundle, std::uint32_t number) {
        const auto found = qualities.find(WindowIdentityKey{bundle, number});
        EXPECT_NE(found, qualities.end()) << bundle << ":" << number;
        return found == qualities.end() ? WindowQuality::unverified : found->second;
    }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    WindowEnumeration enumeration{desktop->services()};
};

TEST_F(WindowEnumerationTest, AStandardWindowShutsOutTheOwnersWindowsWithoutASubrole) {
    desktop->addWindow(windowOf(10, 1, "Document", std::string("AXStandardWindow")));
    desktop->addWindow(windowOf(10, 2, "Palette", std::nullopt));

    const auto qualities = enumeration.windowQualities();
    EXPECT_EQ(qualityOf(qualities, "org.example.Editor", 1), WindowQuality::standard);
    EXPECT_EQ(qualityOf(qualities, "org.example.Editor", 2), WindowQuality::nonStandard);
}

TEST_F(WindowEnumerationTest, WithoutStandardWindowsOnlyTheHelperSubrolesAreRefused) {
    struct Case {
        std::optional<std::string> subrole;
        WindowQuality expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, WindowQuality::standard},
        {std::string("AXDialog"), WindowQuality::standard},
        {std::string("AXFloatingWindow"), WindowQuality::standard},
        {std::string("AXSystemFloatingWindow"), WindowQuality::nonStandard},
        {std::string("AXSystemDialog"), WindowQuality::nonStandard},
    };
    std::uint32_t number = 1;
    for (const auto& each : cases) {
        desktop->addWindow(windowOf(10, number++, "Window", each.subrole));
    }
    const auto qualities = enumeration.windowQualities();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(qualityOf(qualities, "org.example.Editor", static_cast<std::uint32_t>(index + 1)),
                  cases[index].expected)
            << cases[index].subrole.value_or("(none)");
    }
}

TEST_F(WindowEnumerationTest, RecordsNeedLayerZeroANumberAndAnOwnerWithAnIdentifier) {
    desktop->addApplication(30, std::nullopt);
    desktop->addWindow(windowOf(10, 1, "Kept"));
    auto onLayer3 = windowOf(10, 2, "Menu");
    onLayer3.layer = 3;
    desktop->addWindow(onLayer3);
    desktop->addWindow(windowOf(30, 3, "No identifier"));
    platform::WindowListEntry tooLarge;
    tooLarge.layer = 0;
    tooLarge.number = 4294967296;
    tooLarge.ownerPID = 10;
    tooLarge.onScreen = true;
    desktop->addRawWindowListEntry(tooLarge);
    platform::WindowListEntry noOwner;
    noOwner.layer = 0;
    noOwner.number = 9;
    noOwner.onScreen = true;
    desktop->addRawWindowListEntry(noOwner);
    platform::WindowListEntry noLayer;
    noLayer.number = 8;
    noLayer.ownerPID = 10;
    noLayer.onScreen = true;
    desktop->addRawWindowListEntry(noLayer);

    const auto records = enumeration.onScreenRecords();
    EXPECT_EQ(records, (std::vector<CGWindowRecord>{{1, 10, "org.example.Editor", "Kept"}}));
    const auto qualities = enumeration.windowQualities();
    EXPECT_EQ(qualities.size(), 1u);
    EXPECT_EQ(sortedAccepted(enumeration),
              (std::vector<AcceptedSummary>{{1, "org.example.Editor", "Kept"}}));
}

TEST_F(WindowEnumerationTest, AnUnreadableApplicationContributesNoQualitiesAndNoCacheEntries) {
    desktop->addWindow(windowOf(10, 1, "Editor"));
    desktop->addWindow(windowOf(20, 2, "Viewer"));
    desktop->setAccessibilityReadable(20, false);

    const auto qualities = enumeration.windowQualities();
    EXPECT_EQ(qualities.size(), 1u);
    EXPECT_EQ(qualities.count(WindowIdentityKey{"org.example.Viewer", 2}), 0u);
    EXPECT_EQ(enumeration.elementCache().elementsByKey.size(), 1u);
    EXPECT_EQ(
        enumeration.elementCache().elementsByKey.count(WindowIdentityKey{"org.example.Editor", 1}),
        1u);
    EXPECT_TRUE(enumeration.acceptedWindows(20, {{2, 20, "org.example.Viewer", "Viewer"}}).empty());
}

TEST_F(WindowEnumerationTest, AWindowClosedBetweenTwoPassesLeavesTheCache) {
    desktop->addWindow(windowOf(10, 1, "One"));
    desktop->addWindow(windowOf(10, 2, "Two"));
    enumeration.acceptedWindows();
    ASSERT_EQ(enumeration.elementCache().elementsByKey.size(), 2u);
    EXPECT_EQ(
        enumeration.elementCache().elementsByKey.at(WindowIdentityKey{"org.example.Editor", 2}),
        desktop->windowElement(2));

    desktop->removeWindow(2);
    enumeration.windowQualities();
    EXPECT_EQ(enumeration.elementCache().elementsByKey.size(), 1u);
    EXPECT_EQ(
        enumeration.elementCache().elementsByKey.count(WindowIdentityKey{"org.example.Editor", 2}),
        0u);
}

TEST_F(WindowEnumerationTest, AnUnnamedWindowTakesItsElementTitleOrStaysUntitledAndAccepted) {
    auto named = windowOf(10, 1, "");
    named.accessibilityTitle = "From the tree";
    desktop->addWindow(named);
    desktop->addWindow(windowOf(10, 2, ""));
    desktop->addWindow(windowOf(10, 3, "From the list"));

    EXPECT_EQ(sortedAccepted(enumeration),
              (std::vector<AcceptedSummary>{{1, "org.example.Editor", "From the tree"},
                                            {2, "org.example.Editor", ""},
                                            {3, "org.example.Editor", "From the list"}}));
}

TEST_F(WindowEnumerationTest, FindsTheOwnerOfAWindowThatIsNotOnScreen) {
    const auto number = desktop->addWindow(windowOf(20, 5, "Minimized"));
    desktop->setMinimized(number, true);

    EXPECT_TRUE(enumeration.onScreenRecords().empty());
    EXPECT_EQ(enumeration.ownerPID(5), 20);
    EXPECT_EQ(enumeration.ownerPID(6), std::nullopt);
}

TEST_F(WindowEnumerationTest, WithoutAWayToNumberElementsNothingIsAcceptedOrFocused) {
    desktop->addWindow(windowOf(10, 1, "One"));
    desktop->addWindow(windowOf(20, 2, "Two"));
    desktop->focusWindow(1);
    enumeration.acceptedWindows();
    ASSERT_FALSE(enumeration.elementCache().elementsByKey.empty());
    desktop->setWindowNumberLookupAvailable(false);

    const auto qualities = enumeration.windowQualities();
    EXPECT_EQ(qualityOf(qualities, "org.example.Editor", 1), WindowQuality::nonStandard);
    EXPECT_EQ(qualityOf(qualities, "org.example.Viewer", 2), WindowQuality::nonStandard);
    EXPECT_TRUE(enumeration.acceptedWindows().empty());
    EXPECT_EQ(enumeration.focusedWindow(), std::nullopt);
    EXPECT_TRUE(enumeration.elementCache().elementsByKey.empty());
}

TEST_F(WindowEnumerationTest, AnApplicationListingNoWindowsHasItsWindowsNonStandard) {
    auto unlisted = windowOf(10, 1, "Not in the tree");
    unlisted.inAccessibility = false;
    desktop->addWindow(unlisted);

    const auto survey = enumeration.surveyAXWindows(10);
    ASSERT_TRUE(survey.has_value());
    EXPECT_TRUE(survey->acceptedIDs.empty());
    EXPECT_EQ(qualityOf(enumeration.windowQualities(), "org.example.Editor", 1),
              WindowQuality::nonStandard);
}

TEST_F(WindowEnumerationTest, AnElementNumberedZeroIsSkipped) {
    auto unnumbered = windowOf(10, 1, "Zero");
    unnumbered.accessibilityNumber = 0;
    desktop->addWindow(unnumbered);
    desktop->addWindow(windowOf(10, 2, "Two"));

    const auto survey = enumeration.surveyAXWindows(10);
    ASSERT_TRUE(survey.has_value());
    EXPECT_EQ(survey->elementsByID.count(0), 0u);
    EXPECT_EQ(survey->acceptedIDs, (std::unordered_set<std::uint32_t>{2}));
}

TEST_F(WindowEnumerationTest, TheFocusedWindowIsTheFrontmostApplicationsAndNeedsItsIdentifier) {
    desktop->addWindow(windowOf(10, 1, "Editor"));
    desktop->addWindow(windowOf(20, 2, "Viewer"));
    EXPECT_EQ(enumeration.focusedWindow(), std::nullopt);

    desktop->focusWindow(2);
    EXPECT_EQ(enumeration.focusedWindow(),
              std::make_pair(std::uint32_t{2}, std::string("org.example.Viewer")));

    desktop->addApplication(30, std::nullopt);
    desktop->addWindow(windowOf(30, 3, "Anonymous"));
    desktop->focusWindow(3);
    EXPECT_EQ(enumeration.focusedWindow(), std::nullopt);
}

TEST_F(WindowEnumerationTest, SetsTheMessagingTimeoutOnceBeforeTheFirstRequest) {
    desktop->addWindow(windowOf(10, 1, "Editor"));
    enumeration.windowQualities();
    enumeration.windowQualities();
    desktop->focusWindow(1);
    enumeration.focusedWindow();

    const auto& actions = desktop->actions();
    const auto timeouts = std::count_if(actions.begin(), actions.end(), [](const auto& action) {
        return action.verb == "setMessagingTimeout";
    });
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(actions.front(), (platform::SimulatedAction{"setMessagingTimeout", "", "500", true}));
}

TEST_F(WindowEnumerationTest, ListsTheOnScreenWindowsOfOneApplication) {
    desktop->addWindow(windowOf(10, 4, "A"));
    desktop->addWindow(windowOf(20, 5, "B"));
    desktop->addWindow(windowOf(10, 6, "C"));
    desktop->setMinimized(6, true);

    EXPECT_EQ(enumeration.onScreenWindowIDsForBundle("org.example.Editor"),
              (std::vector<std::uint32_t>{4}));
}

} // namespace
} // namespace vorlane
