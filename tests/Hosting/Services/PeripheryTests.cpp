// The small services at the edge of the desktop: the maximize and divide arithmetic, the grant
// gateway with its recheck coordinator and permission rows, and hiding the system dock with its
// restore rule (and a desktop without one).
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Hosting/Services/SystemDockHiding.h"
#include "Platform/Storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

// ---- Maximize frame ----

TEST(MaximizeFrameTest, FlipsTheVisibleFrameAndClearsTheReservedZoneOnlyWhenReserving) {
    const DockEdge bottom{Orientation::horizontal, CrossSide::end};
    const Rect visible{{0, 0}, {1440, 875}};
    const Rect area{{0, 25}, {1440, 875}};
    EXPECT_EQ(MaximizeFrame::availableArea(900, visible, false, std::nullopt, bottom), area);
    const Rect zone{{0, 820}, {1440, 80}};
    EXPECT_EQ(MaximizeFrame::availableArea(900, visible, false, zone, bottom), area);
    EXPECT_EQ(MaximizeFrame::availableArea(900, visible, true, std::nullopt, bottom), area);
    EXPECT_EQ(MaximizeFrame::availableArea(900, visible, true, zone, bottom),
              (Rect{{0, 25}, {1440, 795}}));
}

TEST(MaximizeFrameTest, SizesRoundHalvesAwayFromZeroAndCentresDoNot) {
    EXPECT_EQ(MaximizeFrame::size(Rect{{0, 0}, {1001, 800}}, 0.5, 0.5), (platform::Size{501, 400}));
    const Rect area{{0, 25}, {1440, 875}};
    EXPECT_EQ(MaximizeFrame::targetFrame(area, 0.9, 0.9, MaximizeFrame::XAlignment::center,
                                         MaximizeFrame::YAlignment::center),
              (Rect{{72, 68.5}, {1296, 788}}));
}

TEST(MaximizeFrameTest, ClampsAFrameInsideTheAreaAndLeavesOneInsideAlone) {
    const Rect area{{0, 25}, {1440, 795}};
    const struct {
        const char* what;
        Rect frame;
        Rect expected;
    } cases[] = {
        // The oversized write the focus probe makes: the screen plus 4000 on each side.
        {"larger than the area", {{-2000, -1975}, {5440, 4900}}, {{0, 25}, {1440, 795}}},
        {"wider only, placed flush right", {{-160, 25}, {1600, 400}}, {{0, 25}, {1440, 400}}},
        {"partly off the right and bottom", {{1000, 600}, {720, 400}}, {{720, 420}, {720, 400}}},
        {"partly above and left", {{-50, 0}, {720, 400}}, {{0, 25}, {720, 400}}},
        {"inside", {{144, 112.5}, {1152, 700}}, {{144, 112.5}, {1152, 700}}},
        {"the area itself", area, area},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaximizeFrame::clampedInside(c.frame, area), c.expected) << c.what;
    }
}

struct AlignmentCase {
    MaximizeFrame::XAlignment x;
    MaximizeFrame::YAlignment y;
    platform::Point expected;
};

TEST(MaximizeFrameTest, AlignsToTheAreasEdges) {
    const Rect area{{10, 20}, {1000, 800}};
    const platform::Size size{400, 300};
    const std::vector<AlignmentCase> cases = {
        {MaximizeFrame::XAlignment::leading, MaximizeFrame::YAlignment::top, {10, 20}},
        {MaximizeFrame::XAlignment::trailing, MaximizeFrame::YAlignment::bottom, {610, 520}},
        {MaximizeFrame::XAlignment::center, MaximizeFrame::YAlignment::center, {310, 270}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(MaximizeFrame::origin(area, size, item.x, item.y), item.expected);
    }
    EXPECT_EQ(MaximizeFrame::parseXAlignment("trailing"), MaximizeFrame::XAlignment::trailing);
    EXPECT_EQ(MaximizeFrame::parseYAlignment("middle"), std::nullopt);
    EXPECT_EQ(MaximizeFrame::toString(MaximizeFrame::YAlignment::bottom), "bottom");
}

TEST(MaximizeFrameTest, SlicesGiveTheRemainderToTheLast) {
    const Rect area{{0, 0}, {1000, 600}};
    const auto columns = MaximizeFrame::slices(area, 3, MaximizeFrame::SplitAxis::horizontal);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (Rect{{0, 0}, {333, 600}}));
    EXPECT_EQ(columns[1], (Rect{{333, 0}, {333, 600}}));
    EXPECT_EQ(columns[2], (Rect{{666, 0}, {334, 600}}));
    const auto rows = MaximizeFrame::slices(area, 4, MaximizeFrame::SplitAxis::vertical);
    EXPECT_EQ(rows.back(), (Rect{{0, 450}, {1000, 150}}));
    for (const int count : {0, 1}) {
        EXPECT_EQ(MaximizeFrame::slices(area, count, MaximizeFrame::SplitAxis::horizontal),
                  std::vector<Rect>{area});
    }
}

TEST(MaximizeFrameTest, FillPercentagesTruncateAndFlagAnEmptyArea) {
    const Rect area{{0, 25}, {1440, 875}};
    EXPECT_EQ(MaximizeFrame::fillPercentage(Rect{{0, 0}, {720, 437.5}}, area),
              (MaximizeFrame::FillPercentage{50, 50}));
    EXPECT_EQ(MaximizeFrame::fillPercentage(Rect{{0, 0}, {1439, 874}}, area),
              (MaximizeFrame::FillPercentage{99, 99}));
    EXPECT_EQ(MaximizeFrame::fillPercentage(Rect{{0, 0}, {10, 10}}, Rect{{0, 0}, {0, 100}}).width,
              -1);
}

// ---- Grants ----

class ScriptedGrants final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override {
        reads.push_back(kind);
        return kind == GrantKind::axTrust ? axTrust : screenCapture;
    }
    bool axTrust = true;
    bool screenCapture = true;
    mutable std::vector<GrantKind> reads;
};

TEST(GrantRecheckCoordinatorTest, StartRecordsWithoutTellingAndLaterChangesTellOnce) {
    auto reader = std::make_shared<ScriptedGrants>();
    reader->axTrust = false;
    GrantRecheckCoordinator coordinator(reader);
    int calls = 0;
    coordinator.start([&](const GrantState&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(coordinator.current(), (GrantState{false, true}));
    reader->axTrust = true;
    coordinator.recheck();
    coordinator.recheck();
    EXPECT_EQ(calls, 1);
}

// This desktop gives neither grant: whatever the grants read, no row offers one.
TEST(PermissionsStatusTest, NoRowOffersAGrantThisDesktopDoesNotGive) {
    for (const auto& state : {GrantState{false, false}, GrantState{false, true},
                              GrantState{true, false}, GrantState{true, true}}) {
        EXPECT_TRUE(PermissionsStatus::rows(state).empty())
            << state.axTrust << " " << state.screenCapture;
    }
}

TEST(PermissionsStatusTest, TheDegradedNoticeNamesTheMostImportantMissingGrant) {
    EXPECT_EQ(PermissionsStatus::degradedReason(GrantState{false, false}),
              "Accessibility bus unavailable, windows hidden");
    EXPECT_EQ(PermissionsStatus::degradedReason(GrantState{true, false}),
              "Window pictures unavailable, previews show icons");
    EXPECT_EQ(PermissionsStatus::degradedReason(GrantState{true, true}), std::nullopt);
    const LiveGrantReader desktop;
    EXPECT_TRUE(desktop.isGranted(GrantKind::axTrust));
    EXPECT_TRUE(desktop.isGranted(GrantKind::screenCapture));
}

// ---- System dock hiding ----

// A dock whose auto-hide preference the test sees and sets.
class ScriptedDock final : public SystemDockHidingControlling {
public:
    SystemDockHidingReading reading() const override { return preference; }
    bool setHidingEnabled(bool enabled) override {
        calls.push_back(enabled ? "on" : "off");
        if (refuses) {
            return false;
        }
        preference = SystemDockHidingReading::present(enabled);
        return true;
    }
    bool eraseHidingPreference() override {
        calls.push_back("erase");
        preference = SystemDockHidingReading::absent();
        return true;
    }
    std::optional<Rect> occupiedRect() const override { return std::nullopt; }
    bool isAvailable() const override { return true; }

    SystemDockHidingReading preference = SystemDockHidingReading::absent();
    bool refuses = false;
    std::vector<std::string> calls;
};

class SystemDockHidingTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<ScriptedDock> dock = std::make_shared<ScriptedDock>();
    SystemDockHiding hiding{defaults, dock};
};

TEST_F(SystemDockHidingTest, ANeverSetPreferenceIsAbsentAgainAfterRelease) {
    EXPECT_TRUE(hiding.setEngaged(true));
    EXPECT_EQ(defaults->string(SystemDockHiding::recordedKey), "absent");
    EXPECT_FALSE(hiding.setEngaged(false));
    EXPECT_EQ(dock->preference, SystemDockHidingReading::absent());
    EXPECT_FALSE(defaults->contains(SystemDockHiding::recordedKey));
    EXPECT_EQ(defaults->boolean(SystemDockHiding::engagedKey), false);
}

TEST_F(SystemDockHidingTest, TheUsersOwnAutoHideComesBack) {
    dock->preference = SystemDockHidingReading::present(true);
    hiding.setEngaged(true);
    hiding.setEngaged(false);
    EXPECT_EQ(dock->calls, (std::vector<std::string>{"on", "on"}));
}

TEST_F(SystemDockHidingTest, EngagingTwiceKeepsTheFirstRecordedReading) {
    dock->preference = SystemDockHidingReading::present(false);
    hiding.setEngaged(true);
    EXPECT_TRUE(hiding.setEngaged(true));
    EXPECT_EQ(hiding.recordedReading(), SystemDockHidingReading::present(false));
    EXPECT_EQ(dock->calls.size(), 1u);
}

TEST_F(SystemDockHidingTest, ReleasingWhenNotEngagedCallsNothing) {
    EXPECT_FALSE(hiding.setEngaged(false));
    EXPECT_TRUE(dock->calls.empty());
}

TEST_F(SystemDockHidingTest, ADamagedTokenSwitchesAutoHideOffAndClears) {
    defaults->set(SystemDockHiding::engagedKey, true);
    defaults->set(SystemDockHiding::recordedKey, std::string_view("ON"));
    EXPECT_EQ(hiding.recordedReading(), std::nullopt);
    hiding.setEngaged(false);
    EXPECT_EQ(dock->calls, (std::vector<std::string>{"off"}));
    EXPECT_FALSE(hiding.isEngaged());
    EXPECT_EQ(SystemDockHidingReading::fromToken(""), std::nullopt);
}

TEST_F(SystemDockHidingTest, ADockThatRefusesLeavesNothingStored) {
    dock->refuses = true;
    EXPECT_FALSE(hiding.setEngaged(true));
    EXPECT_FALSE(defaults->contains(SystemDockHiding::recordedKey));
    EXPECT_FALSE(hiding.isEngaged());
}

TEST(AbsentSystemDockTest, ADesktopWithoutADockNeverEngagesButStillReleases) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    auto control = std::make_shared<AbsentSystemDockControl>();
    SystemDockHiding hiding(defaults, control);
    EXPECT_FALSE(control->isAvailable());
    EXPECT_FALSE(hiding.setEngaged(true));
    EXPECT_FALSE(hiding.isEngaged());
    defaults->set(SystemDockHiding::engagedKey, true);
    defaults->set(SystemDockHiding::recordedKey, std::string_view("on"));
    EXPECT_FALSE(hiding.setEngaged(false));
    EXPECT_FALSE(hiding.isEngaged());
    EXPECT_FALSE(defaults->contains(SystemDockHiding::recordedKey));
    EXPECT_EQ(control->occupiedRect(), std::nullopt);
}

} // namespace
} // namespace vorlane
