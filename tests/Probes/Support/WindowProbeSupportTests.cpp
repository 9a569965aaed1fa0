// The probes' window and Space readings over the simulated desktop: the current Space's windows
// in number order, raw windows, subroles and titles from the element trees, a Space's windows
// and entry keys, the Spaces in order, and the Spaces of a window through the Space service.
#include "Hosting/Services/LiveSpaceService.h"
#include "Probes/Support/WindowProbeSupport.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::LiveServicesFixture;

class WindowProbeSupportTest : public LiveServicesFixture {
protected:
    std::uint32_t addWindowWithSubrole(std::int32_t pid, std::uint32_t number, std::string title,
                                       std::optional<std::string> subrole,
                                       std::vector<std::int64_t> spaces = {}) {
        platform::SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = std::move(title);
        description.subrole = std::move(subrole);
        description.spaces = std::move(spaces);
        return desktop->addWindow(description);
    }

    platform::SimulatedSpaceDescription spaceOf(std::int64_t id) {
        platform::SimulatedSpaceDescription description;
        description.managedSpaceID = id;
        description.type = std::nullopt;
        return description;
    }
};

TEST_F(WindowProbeSupportTest, CurrentSpaceWindowsAscendByNumberWhateverTheListOrder) {
    // The element-tree pass walks owner by owner, so the editor's 30 comes before the viewer's 10.
    addWindow(editorPID, 5, "Notes");
    addWindow(viewerPID, 10, "Photo");
    addWindow(editorPID, 30, "Draft");
    addWindow(editorPID, 40, "Elsewhere", {secondDesktop});
    addWindowWithSubrole(viewerPID, 7, "Palette", std::string("AXSystemFloatingWindow"));

    EXPECT_EQ(WindowProbeSupport::currentSpaceWindows(live),
              (std::vector<ProbeWindow>{{5, "org.example.Editor", "Notes"},
                                        {10, "org.example.Viewer", "Photo"},
                                        {30, "org.example.Editor", "Draft"}}));

    desktop->setCurrentSpace(secondDesktop);
    EXPECT_EQ(WindowProbeSupport::currentSpaceWindows(live),
              (std::vector<ProbeWindow>{{40, "org.example.Editor", "Elsewhere"}}));
}

TEST_F(WindowProbeSupportTest, RawWindowsAreTheOnScreenListRecordsOfTheApplication) {
    // Raw means the window list alone: a window the element tree does not list still counts.
    platform::SimulatedWindowDescription hidden;
    hidden.pid = editorPID;
    hidden.number = 12;
    hidden.title = "Unreachable";
    hidden.inAccessibility = false;
    desktop->addWindow(hidden);
    addWindow(editorPID, 3, "Notes");
    addWindow(viewerPID, 4, "Photo");
    addWindow(editorPID, 9, "Away", {secondDesktop});

    struct Case {
        std::string bundle;
        bool has;
        std::vector<std::uint32_t> ids;
    };
    const std::vector<Case> cases = {
        {"org.example.Editor", true, {3, 12}},
        {"org.example.Viewer", true, {4}},
        {"org.example.Missing", false, {}},
        {"org.example.editor", false, {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(WindowProbeSupport::hasRawWindow(live, each.bundle), each.has) << each.bundle;
        EXPECT_EQ(WindowProbeSupport::rawWindowIDs(live, each.bundle), each.ids) << each.bundle;
    }

    desktop->setMinimized(3, true);
    desktop->setMinimized(12, true);
    EXPECT_FALSE(WindowProbeSupport::hasRawWindow(live, "org.example.Editor"));
}

TEST_F(WindowProbeSupportTest, SubrolesMapEveryNumberedElementWindow) {
    addWindowWithSubrole(editorPID, 1, "Document", std::string("AXStandardWindow"));
    addWindowWithSubrole(editorPID, 2, "Alert", std::string("AXSystemDialog"));
    addWindowWithSubrole(editorPID, 3, "Bare", std::nullopt);
    platform::SimulatedWindowDescription unnumbered;
    unnumbered.pid = editorPID;
    unnumbered.number = 4;
    unnumbered.title = "No number";
    unnumbered.accessibilityNumber = 0;
    desktop->addWindow(unnumbered);

    EXPECT_EQ(
        WindowProbeSupport::windowSubroles(live, editorPID),
        (std::map<std::uint32_t, std::optional<std::string>>{{1, std::string("AXStandardWindow")},
                                                             {2, std::string("AXSystemDialog")},
                                                             {3, std::nullopt}}));
    EXPECT_TRUE(WindowProbeSupport::windowSubroles(live, viewerPID).empty());
    desktop->setAccessibilityReadable(editorPID, false);
    EXPECT_TRUE(WindowProbeSupport::windowSubroles(live, editorPID).empty());
}

TEST_F(WindowProbeSupportTest, OnlyThePresentHelperSubrolesAreHelpers) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {std::string("AXSystemDialog"), true},
        {std::string("AXSystemFloatingWindow"), true},
        {std::string("AXStandardWindow"), false},
        {std::string("AXDialog"), false},
        {std::string("axsystemdialog"), false},
        {std::string(""), false},
        {std::nullopt, false},
    };
    for (const auto& [subrole, helper] : cases) {
        EXPECT_EQ(WindowProbeSupport::isHelperWindowSubrole(subrole), helper)
            << subrole.value_or("(none)");
    }
}

// A hung application must not stall a probe: the first element-tree read is bounded.
TEST_F(WindowProbeSupportTest, ElementTreeReadsAreBoundedByTheHalfSecondTimeOut) {
    addWindowWithSubrole(editorPID, 7, "Notes", std::string("AXStandardWindow"));
    desktop->clearActions();
    EXPECT_EQ(WindowProbeSupport::axTitleOfFirstStandardWindow(live, editorPID),
              std::string("Notes"));
    const auto& actions = desktop->actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front().verb, "setMessagingTimeout");
    EXPECT_EQ(actions.front().detail, "500");
}

TEST_F(WindowProbeSupportTest, TitleOfTheFirstStandardWindowFallsBackToTheFirstWindow) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::optional<std::string>>> windows;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"standard after a dialog",
         {{"Find", std::string("AXDialog")}, {"Notes", std::string("AXStandardWindow")}},
         std::string("Notes")},
        {"only a dialog",
         {{"Save changes?", std::string("AXSystemDialog")}},
         std::string("Save changes?")},
        {"no subroles", {{"First", std::nullopt}, {"Second", std::nullopt}}, std::string("First")},
        {"first standard of two",
         {{"One", std::string("AXStandardWindow")}, {"Two", std::string("AXStandardWindow")}},
         std::string("One")},
        {"standard window without a title",
         {{"Palette", std::nullopt}, {"", std::string("AXStandardWindow")}},
         std::nullopt},
        {"no windows", {}, std::nullopt},
    };
    std::int32_t pid = 100;
    std::uint32_t number = 1;
    for (const auto& each : cases) {
        desktop->addApplication(pid, "org.example.App" + std::to_string(pid));
        for (const auto& [title, subrole] : each.windows) {
            addWindowWithSubrole(pid, number++, title, subrole);
        }
        EXPECT_EQ(WindowProbeSupport::axTitleOfFirstStandardWindow(live, pid), each.expected)
            << each.name;
        ++pid;
    }
    EXPECT_EQ(WindowProbeSupport::axTitleOfFirstStandardWindow(live, 999), std::nullopt);
}

TEST_F(WindowProbeSupportTest, SpaceWindowsComeFromTheQueryElseTheEntryList) {
    addWindow(editorPID, 8, "Notes", {firstDesktop});
    addWindow(viewerPID, 3, "Photo", {firstDesktop});
    addWindow(editorPID, 5, "Away", {secondDesktop});
    auto listed = spaceOf(50);
    listed.extraWindows = {4294967295, 4294967296, -1, 6};
    desktop->addSpace(listed);
    auto queried = spaceOf(51);
    queried.id64 = 51;
    queried.extraWindows = {12, 4294967296, 11};
    desktop->addSpace(queried);

    const std::string first = std::to_string(firstDesktop);
    const std::string second = std::to_string(secondDesktop);
    struct Case {
        std::string space;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {first, {3, 8}},  {second, {5}}, {"50", {4294967295u, 6}},
        {"51", {12, 11}}, {"999", {}},   {"", {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(WindowProbeSupport::windowIDs(live, each.space), each.expected) << each.space;
    }

    // Without the query the entry's own list still answers, in its order.
    desktop->setSpaceWindowQueryAvailable(false);
    EXPECT_EQ(WindowProbeSupport::windowIDs(live, "51"), (std::vector<std::uint32_t>{12, 11}));
    EXPECT_EQ(WindowProbeSupport::windowIDs(live, first), (std::vector<std::uint32_t>{3, 8}));
    desktop->setSpaceListReadable(false);
    EXPECT_TRUE(WindowProbeSupport::windowIDs(live, first).empty());
}

TEST_F(WindowProbeSupportTest, SpaceEntryKeysAreThePresentKeysAscending) {
    desktop->addSpace(spaceOf(60));
    auto full = spaceOf(61);
    full.type = 4;
    full.fullscreenWindowNumber = 7;
    full.ownerPID = editorPID;
    full.id64 = 61;
    desktop->addSpace(full);
    auto desktopWithQuery = spaceOf(62);
    desktopWithQuery.type = 0;
    desktopWithQuery.id64 = 62;
    desktop->addSpace(desktopWithQuery);

    struct Case {
        std::string space;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"60", {"ManagedSpaceID", "Windows"}},
        {"61", {"ManagedSpaceID", "Windows", "fs_wid", "id64", "pid", "type"}},
        {"62", {"ManagedSpaceID", "Windows", "id64", "type"}},
        {"63", {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(WindowProbeSupport::spaceEntryKeys(live, each.space), each.keys) << each.space;
    }
}

TEST_F(WindowProbeSupportTest, OrderedSpaceEntriesCopyTheMainDisplaysSpacesInOrder) {
    addWindow(editorPID, 9, "Movie");
    const auto fullscreen = desktop->setFullScreen(9, true);
    auto odd = spaceOf(70);
    odd.type = 2;
    odd.fullscreenWindowNumber = 4294967296;
    odd.ownerPID = 2147483648;
    desktop->addSpace(odd);
    auto otherDisplay = spaceOf(71);
    otherDisplay.display = 1;
    desktop->addSpace(otherDisplay);

    const auto entries = WindowProbeSupport::orderedSpaceEntries(live);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (ProbeSpaceEntry{std::to_string(firstDesktop), 0, false, std::nullopt,
                                           std::nullopt}));
    // A full-screen Space follows the desktop it was made from.
    EXPECT_EQ(entries[1], (ProbeSpaceEntry{std::to_string(fullscreen), 4, true, 9u, editorPID}));
    EXPECT_EQ(entries[2], (ProbeSpaceEntry{std::to_string(secondDesktop), 0, false, std::nullopt,
                                           std::nullopt}));
    EXPECT_EQ(entries[3], (ProbeSpaceEntry{"70", 2, true, std::nullopt, std::nullopt}));

    desktop->setSpaceListReadable(false);
    EXPECT_TRUE(WindowProbeSupport::orderedSpaceEntries(live).empty());
}

TEST_F(WindowProbeSupportTest, CurrentSpaceAndTheSpacesOfAWindow) {
    addWindow(editorPID, 4, "Both", {firstDesktop, secondDesktop});
    addWindow(viewerPID, 5, "Second only", {secondDesktop});
    auto service = LiveSpaceService::create(grants, model, live, executor);

    EXPECT_EQ(WindowProbeSupport::currentSpaceID(live), std::to_string(firstDesktop));
    desktop->setCurrentSpace(secondDesktop);
    EXPECT_EQ(WindowProbeSupport::currentSpaceID(live), std::to_string(secondDesktop));

    struct Case {
        std::uint32_t window;
        std::vector<std::string> spaces;
    };
    const std::vector<Case> cases = {
        {4, {std::to_string(firstDesktop), std::to_string(secondDesktop)}},
        {5, {std::to_string(secondDesktop)}},
        {77, {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(WindowProbeSupport::spaceIDs(*service, each.window), each.spaces) << each.window;
    }
    desktop->setSpaceListReadable(false);
    EXPECT_EQ(WindowProbeSupport::currentSpaceID(live), std::nullopt);
    EXPECT_TRUE(WindowProbeSupport::spaceIDs(*service, 4).empty());
}

TEST_F(WindowProbeSupportTest, TheWindowBridgeShowsOnlyWhereElementsTellTheirNumbers) {
    EXPECT_FALSE(WindowProbeSupport::axWindowBridgeAvailable(live));
    addWindow(editorPID, 1, "Notes");
    EXPECT_TRUE(WindowProbeSupport::axWindowBridgeAvailable(live));

    desktop->setWindowNumberLookupAvailable(false);
    EXPECT_FALSE(WindowProbeSupport::axWindowBridgeAvailable(live));
    // And then no element-tree reading by number finds anything either.
    EXPECT_TRUE(WindowProbeSupport::windowSubroles(live, editorPID).empty());
    EXPECT_TRUE(WindowProbeSupport::currentSpaceWindows(live).empty());
}

} // namespace
} // namespace vorlane
