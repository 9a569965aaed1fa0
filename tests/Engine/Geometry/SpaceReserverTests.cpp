// The space reserver over a scripted element tree: which windows it clamps out of the bar's
// zone (overlap, hysteresis, buttons, the user's own placement, subrole, full screen, minimized,
// settling), the frame it gives them on each edge and what it writes of it, the focused element
// it finds, and that it forgets clamps once they no longer matter.
#include "Engine/Geometry/SpaceReserver.h"

#include "Engine/Layout/PhysicalEdge.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using platform::AccessibilityElement;
using platform::AccessibilityValue;
using platform::Point;
using platform::Rect;
using platform::Size;

// Elements by handle, each a map of attributes; writes are recorded in order.
class ScriptedElements final : public platform::Accessibility {
public:
    AccessibilityElement applicationElement(std::int32_t pid) override {
        return AccessibilityElement{std::uint64_t(1000 + pid)};
    }
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override {
        const auto found = elements.find(element.handle);
        if (found == elements.end()) {
            return std::nullopt;
        }
        const auto value = found->second.find(std::string(name));
        if (value == found->second.end()) {
            return std::nullopt;
        }
        return value->second;
    }
    std::vector<std::string> actionNames(const AccessibilityElement&) const override { return {}; }
    bool performAction(const AccessibilityElement&, std::string_view) override { return false; }
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override {
        writes.emplace_back(std::string(name), value);
        elements[element.handle][std::string(name)] = value;
        return true;
    }
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement&) const override {
        return std::nullopt;
    }
    void setMessagingTimeout(platform::Duration) override {}

    // A standard window with the frame, in window-frame space.
    AccessibilityElement window(std::uint64_t handle, Rect frame) {
        elements[handle] = {{"AXSubrole", AccessibilityValue{std::string("AXStandardWindow")}},
                            {"AXPosition", AccessibilityValue{frame.origin}},
                            {"AXSize", AccessibilityValue{frame.size}}};
        return AccessibilityElement{handle};
    }
    Rect frameOf(std::uint64_t handle) const {
        const auto& attributes = elements.at(handle);
        return Rect{std::get<Point>(attributes.at("AXPosition")),
                    std::get<Size>(attributes.at("AXSize"))};
    }

    std::map<std::uint64_t, std::map<std::string, AccessibilityValue>> elements;
    std::vector<std::pair<std::string, AccessibilityValue>> writes;
};

// A bottom bar on a 1440 × 900 screen whose zone starts 60 points above the bottom.
constexpr DockEdge bottomEdge{Orientation::horizontal, CrossSide::end};
const Rect zone{{0, 840}, {1440, 60}};

class SpaceReserverTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedElements> elements = std::make_shared<ScriptedElements>();
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    platform::ManualExecutor clock;
    SpaceReserver reserver{elements, desktop, clock};

    bool reserve(AccessibilityElement element, std::uint32_t id, bool buttonDown = false,
                 bool respectsDeliberateDrag = true) {
        return reserver.reserve(element, id, buttonDown, bottomEdge, zone, respectsDeliberateDrag);
    }
};

TEST_F(SpaceReserverTest, ClampsAWindowThatOverlapsByTwoPointsBothWaysAndKeepsItsTop) {
    // 1.5 points into the zone: left alone.
    const auto shallow = elements->window(1, Rect{{100, 500}, {400, 341.5}});
    EXPECT_FALSE(reserve(shallow, 1));
    EXPECT_TRUE(elements->writes.empty());
    // 2 points into the zone, 2 points wide.
    const auto narrow = elements->window(2, Rect{{1438, 500}, {10, 342}});
    EXPECT_TRUE(reserve(narrow, 2));
    const auto deep = elements->window(3, Rect{{100, 500}, {400, 380}});
    EXPECT_TRUE(reserve(deep, 3));
    EXPECT_EQ(elements->frameOf(3), (Rect{{100, 500}, {400, 340}}));
    // The top stays, so only the size is written.
    ASSERT_EQ(elements->writes.size(), 2u);
    EXPECT_EQ(elements->writes[0].first, "AXSize");
    EXPECT_EQ(elements->writes[1].first, "AXSize");
    EXPECT_EQ(std::get<Size>(elements->writes[1].second), (Size{400, 340}));
}

TEST_F(SpaceReserverTest, WritesThePositionWhenItChangesThenTheSizeWhenItChanges) {
    // A bottom bar's zone: shrinking keeps the top, moving out whole keeps the size. A top
    // bar's zone: shrinking moves the top and changes the size.
    const Rect topZone{{0, 0}, {1440, 60}};
    const DockEdge topEdge{Orientation::horizontal, CrossSide::start};
    const struct {
        const char* what;
        DockEdge edge;
        Rect zone;
        Rect frame;
        std::vector<std::string> written;
        Rect after;
    } rows[] = {
        {"shrunk from below",
         bottomEdge,
         zone,
         {{100, 500}, {400, 380}},
         {"AXSize"},
         {{100, 500}, {400, 340}}},
        {"moved out whole",
         bottomEdge,
         zone,
         {{100, 850}, {400, 40}},
         {"AXPosition"},
         {{100, 800}, {400, 40}}},
        {"shrunk from above",
         topEdge,
         topZone,
         {{100, 20}, {400, 300}},
         {"AXPosition", "AXSize"},
         {{100, 60}, {400, 260}}},
    };
    std::uint32_t id = 20;
    for (const auto& row : rows) {
        elements->writes.clear();
        const auto window = elements->window(id, row.frame);
        EXPECT_TRUE(reserver.reserve(window, id, false, row.edge, row.zone, true)) << row.what;
        std::vector<std::string> written;
        for (const auto& [name, value] : elements->writes) {
            written.push_back(name);
        }
        EXPECT_EQ(written, row.written) << row.what;
        EXPECT_EQ(elements->frameOf(id), row.after) << row.what;
        ++id;
    }
}

TEST_F(SpaceReserverTest, LeavesAWindowAloneForHalfASecondAfterClampingIt) {
    const auto window = elements->window(7, Rect{{0, 600}, {300, 300}});
    ASSERT_TRUE(reserve(window, 7));
    elements->window(7, Rect{{0, 600}, {300, 300}});
    clock.advanceBy(std::chrono::milliseconds(300));
    EXPECT_FALSE(reserve(window, 7)) << "clamped 0.3 s ago";
    clock.advanceBy(std::chrono::milliseconds(200));
    EXPECT_TRUE(reserve(window, 7)) << "clamped 0.5 s ago";
}

TEST_F(SpaceReserverTest, AHeldButtonOrTheUsersOwnPlacementSparesTheWindow) {
    const Rect intruding{{0, 600}, {300, 300}};
    const auto window = elements->window(4, intruding);
    EXPECT_FALSE(reserve(window, 4, /*buttonDown=*/true, false));
    reserver.markUserIntentional(4);
    EXPECT_TRUE(reserver.isUserIntentional(4));
    EXPECT_FALSE(reserve(window, 4, false, /*respectsDeliberateDrag=*/true));
    EXPECT_TRUE(elements->writes.empty());
    EXPECT_TRUE(reserve(window, 4, false, /*respectsDeliberateDrag=*/false));
    reserver.clearUserIntentional(4);
    EXPECT_FALSE(reserver.isUserIntentional(4));
}

TEST_F(SpaceReserverTest, OnlyStandardWindowsAtRestWithAReadableFrameAreClamped) {
    const Rect intruding{{0, 600}, {300, 300}};
    const struct {
        const char* what;
        std::map<std::string, AccessibilityValue> change;
        std::vector<std::string> remove;
    } rows[] = {
        {"a dialog", {{"AXSubrole", AccessibilityValue{std::string("AXDialog")}}}, {}},
        {"no subrole", {}, {"AXSubrole"}},
        {"a subrole of another kind", {{"AXSubrole", AccessibilityValue{true}}}, {}},
        {"full screen", {{"AXFullScreen", AccessibilityValue{true}}}, {}},
        // Its frame is not on the screen.
        {"minimized", {{"AXMinimized", AccessibilityValue{true}}}, {}},
        // The window manager is placing it: restoring it, taking it out of full screen or
        // maximized, drawing it on its way to or from its icon.
        {"settling", {{"AXSettling", AccessibilityValue{true}}}, {}},
        {"settling as it leaves full screen",
         {{"AXFullScreen", AccessibilityValue{false}}, {"AXSettling", AccessibilityValue{true}}},
         {}},
        {"no size", {}, {"AXSize"}},
        {"a position of another kind", {{"AXPosition", AccessibilityValue{Size{1, 1}}}}, {}},
    };
    std::uint32_t id = 10;
    for (const auto& row : rows) {
        const auto window = elements->window(id, intruding);
        for (const auto& [name, value] : row.change) {
            elements->elements[id][name] = value;
        }
        for (const auto& name : row.remove) {
            elements->elements[id].erase(name);
        }
        EXPECT_FALSE(reserve(window, id)) << row.what;
        ++id;
    }
    EXPECT_TRUE(elements->writes.empty());
    // Full-screen, minimized and settling flags that are false do not stand in the way.
    const auto window = elements->window(id, intruding);
    elements->elements[id]["AXFullScreen"] = AccessibilityValue{false};
    elements->elements[id]["AXMinimized"] = AccessibilityValue{false};
    elements->elements[id]["AXSettling"] = AccessibilityValue{false};
    EXPECT_TRUE(reserve(window, id));
}

TEST_F(SpaceReserverTest, ASettlingWindowIsClampedOnceItComesToRestInTheZone) {
    // Restored into the strip: left alone on the way, clamped if it rests there and is then
    // reported again.
    const auto window = elements->window(30, Rect{{0, 600}, {300, 300}});
    elements->elements[30]["AXSettling"] = AccessibilityValue{true};
    EXPECT_FALSE(reserve(window, 30));
    EXPECT_EQ(reserver.rememberedClampCount(), 0u) << "a window left alone counts no clamp";
    elements->elements[30]["AXSettling"] = AccessibilityValue{false};
    EXPECT_TRUE(reserve(window, 30));
    EXPECT_EQ(elements->frameOf(30), (Rect{{0, 600}, {300, 240}}));
}

TEST_F(SpaceReserverTest, ForgetsClampsOnceTheyAreOlderThanTheHysteresis) {
    // A reused window number must not inherit the old window's recent clamp.
    for (std::uint32_t id = 1; id <= 5; ++id) {
        ASSERT_TRUE(reserve(elements->window(id, Rect{{0, 600}, {300, 300}}), id));
        clock.advanceBy(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(reserver.rememberedClampCount(), 3u) << "clamps of the last half second";
    clock.advanceBy(std::chrono::seconds(5));
    EXPECT_FALSE(reserve(elements->window(99, Rect{{0, 0}, {10, 10}}), 99));
    EXPECT_EQ(reserver.rememberedClampCount(), 0u);
    EXPECT_TRUE(reserve(elements->window(1, Rect{{0, 600}, {300, 300}}), 1));
}

TEST_F(SpaceReserverTest, FindsTheFrontmostApplicationsFocusedWindowElseItsFocusedElement) {
    EXPECT_EQ(reserver.copyFocusedElement(), std::nullopt) << "no frontmost application";
    desktop->addApplication(40, std::string("org.example.Editor"));
    desktop->activateApplication(40);
    EXPECT_EQ(reserver.copyFocusedElement(), std::nullopt);
    auto& application = elements->elements[1040];
    application["AXFocusedUIElement"] = AccessibilityValue{AccessibilityElement{77}};
    EXPECT_EQ(reserver.copyFocusedElement(), AccessibilityElement{77});
    application["AXFocusedWindow"] = AccessibilityValue{AccessibilityElement{55}};
    EXPECT_EQ(reserver.copyFocusedElement(), AccessibilityElement{55});
    application["AXFocusedWindow"] = AccessibilityValue{std::string("not an element")};
    EXPECT_EQ(reserver.copyFocusedElement(), AccessibilityElement{77});
}

// The clearance on each edge, in window-frame space (y down) on a 1440 × 900 screen whose bar
// zone is 60 points deep.
TEST(ReserveDecision, TheClearanceMovesOnlyTheSideInTheZoneAndOnlyByTheDepthItReachesIn) {
    const Rect screen{{0, 0}, {1440, 900}};
    const struct {
        PhysicalEdge edge;
        Rect zone;
    } edges[] = {
        {PhysicalEdge::bottom, {{0, 840}, {1440, 60}}},
        {PhysicalEdge::top, {{0, 0}, {1440, 60}}},
        {PhysicalEdge::left, {{0, 0}, {60, 900}}},
        {PhysicalEdge::right, {{1380, 0}, {60, 900}}},
    };
    const auto dockOn = [](PhysicalEdge edge) {
        switch (edge) {
        case PhysicalEdge::bottom:
            return DockEdge{Orientation::horizontal, CrossSide::end};
        case PhysicalEdge::top:
            return DockEdge{Orientation::horizontal, CrossSide::start};
        case PhysicalEdge::left:
            return DockEdge{Orientation::vertical, CrossSide::start};
        case PhysicalEdge::right:
            return DockEdge{Orientation::vertical, CrossSide::end};
        }
        return DockEdge{};
    };
    // Each case is written for the bottom bar (y down) and turned onto the other edges: `depth`
    // points deep into the zone from `near`, the window `extent` long across the bar.
    const struct {
        const char* what;
        double top;
        double extent;
        // Along the bar: where the window starts and how long it is.
        double along;
        double length;
        std::optional<Rect> cleared;
    } rows[] = {
        {"far from the zone", 100, 300, 300, 400, std::nullopt},
        {"touching the zone", 540, 300, 300, 400, std::nullopt},
        {"1.5 points in", 541.5, 300, 300, 400, std::nullopt},
        {"2 points in", 542, 300, 300, 400, Rect{{300, 542}, {400, 298}}},
        {"40 points in", 580, 300, 300, 400, Rect{{300, 580}, {400, 260}}},
        {"only 1.5 points along the zone", 580, 300, -398.5, 400, std::nullopt},
        {"reaching past the screen's edge", 700, 300, 300, 400, Rect{{300, 700}, {400, 140}}},
        {"1 point left above the zone", 839, 50, 300, 400, Rect{{300, 790}, {400, 50}}},
        {"wholly in the zone", 850, 40, 300, 400, Rect{{300, 800}, {400, 40}}},
        {"filling the zone", 840, 60, 300, 400, Rect{{300, 780}, {400, 60}}},
        {"in the zone and past the screen's edge", 850, 300, 300, 400, std::nullopt},
    };
    // The bottom bar's frames turned onto an edge: the bottom of the screen becomes that edge.
    const auto onto = [&](PhysicalEdge edge, const Rect& bottom) {
        switch (edge) {
        case PhysicalEdge::bottom:
            return bottom;
        case PhysicalEdge::top:
            return Rect{{bottom.minX(), 900 - bottom.maxY()}, bottom.size};
        case PhysicalEdge::right:
            return Rect{{bottom.minY() + 540, bottom.minX()}, {bottom.height(), bottom.width()}};
        case PhysicalEdge::left:
            return Rect{{900 - bottom.maxY(), bottom.minX()}, {bottom.height(), bottom.width()}};
        }
        return bottom;
    };
    for (const auto& [edge, zone] : edges) {
        for (const auto& row : rows) {
            const Rect frame = onto(edge, Rect{{row.along, row.top}, {row.length, row.extent}});
            const auto cleared = ReserveDecision::clearance(frame, dockOn(edge), zone);
            const std::string where =
                std::string(row.what) + " of the bar on edge " + std::to_string(int(edge));
            ASSERT_EQ(cleared.has_value(), row.cleared.has_value()) << where;
            if (!cleared) {
                continue;
            }
            EXPECT_EQ(*cleared, onto(edge, *row.cleared)) << where;
            // Clear of the zone, still on the screen where it was on it, and never longer.
            const Rect overlap = cleared->intersection(zone);
            EXPECT_TRUE(overlap.isNull() || overlap.isEmpty()) << where;
            EXPECT_TRUE(cleared->intersects(screen)) << where;
            EXPECT_LE(cleared->width(), frame.width()) << where;
            EXPECT_LE(cleared->height(), frame.height()) << where;
        }
    }
}

TEST(ReserveDecision, ActiveUnlessAutoHidingAndDecidesOnOverlapAndHysteresis) {
    for (const auto mode : {BarPresenceMode::alwaysShown, BarPresenceMode::neverShown}) {
        EXPECT_TRUE(ReserveDecision::isActive(true, mode));
        EXPECT_FALSE(ReserveDecision::isActive(false, mode));
    }
    EXPECT_FALSE(ReserveDecision::isActive(true, BarPresenceMode::autoHide));
    const Rect intruding{{0, 600}, {300, 300}};
    EXPECT_TRUE(ReserveDecision::shouldReserve(intruding, zone, false, false, true, std::nullopt));
    EXPECT_TRUE(ReserveDecision::shouldReserve(intruding, zone, false, true, false, 0.5));
    EXPECT_FALSE(ReserveDecision::shouldReserve(intruding, zone, false, false, true, 0.49));
    EXPECT_FALSE(ReserveDecision::shouldReserve(intruding, zone, true, false, false, std::nullopt));
    EXPECT_FALSE(ReserveDecision::shouldReserve(intruding, zone, false, true, true, std::nullopt));
    EXPECT_FALSE(ReserveDecision::shouldReserve(Rect{{0, 0}, {300, 300}}, zone, false, false, true,
                                                std::nullopt));
}

} // namespace
} // namespace vorlane
