// The keyboard-access hotkey (claimed desktop-wide or watched by monitors), the keyboard
// navigator in the bar panel, and right-click reinjection, driven through the program's event
// monitors on the offscreen platform.
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

using platform::Event;
using platform::EventType;
using platform::Rect;
using platform::ScriptedEvents;
using platform::View;

namespace modifier = platform::modifier;
namespace keycode = platform::keycode;

constexpr std::uint64_t shipped = kKeyboardAccessModifierFlags;
const ScreenMetrics kScreen{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}};

// Records the key presses and clicks that reach it.
class RecordingView final : public View {
public:
    using View::View;
    void keyDown(const Event& event) override { keys.push_back(event.keyCode); }
    void mouseDown(const platform::MouseEvent& event) override { clicks.push_back(event.button); }
    std::vector<std::uint16_t> keys;
    std::vector<platform::MouseButton> clicks;
};

class KeyboardAndRightClickTest : public test_support::SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        BarPanelSubstrate::Services services;
        services.displayAllowed = [] { return true; };
        services.hotkeys = hotkeys;
        substrate = std::make_unique<BarPanelSubstrate>(
            DockEdge{Orientation::horizontal, CrossSide::end}, kScreen, 60, services);
        substrate->show();
        view = std::make_shared<RecordingView>(Rect{{0, 0}, {1440, 60}});
        substrate->itemContainerView()->addSubview(view);
        substrate->makeFirstResponder(view);
    }
    void TearDown() override {
        substrate.reset();
        SurfaceFixture::TearDown();
    }

    std::shared_ptr<platform::ScriptedGlobalHotkeys> hotkeys =
        std::make_shared<platform::ScriptedGlobalHotkeys>();
    std::unique_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<RecordingView> view;
    platform::EventMonitors& monitors = platform::EventMonitors::shared();
};

TEST_F(KeyboardAndRightClickTest, TheHotkeyCallsItsHandlerOncePerPressWhereverTheFocusIs) {
    int entered = 0;
    substrate->installKeyboardAccessHotkey(shipped, keycode::space, [&] { ++entered; });
    ASSERT_TRUE(substrate->keyboardAccessHotkey()->claimsCombination());
    EXPECT_EQ(monitors.globalMonitorCount(), 0u) << "the claim stands in for a global monitor";

    // Another program has the focus: the desktop gives the press to the claim.
    EXPECT_TRUE(hotkeys->press(shipped, keycode::space));
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(hotkeys->press(shipped | modifier::capsLock, keycode::space));
    EXPECT_EQ(entered, 2) << "caps lock neither helps nor hinders";
    EXPECT_FALSE(hotkeys->press(shipped | modifier::control, keycode::space));
    EXPECT_EQ(entered, 2);

    // In this program the local monitor sees it and passes it on.
    ScriptedEvents events(substrate->windowNumber());
    events.key(keycode::space, shipped);
    EXPECT_EQ(entered, 3);
    EXPECT_EQ(view->keys, std::vector<std::uint16_t>{keycode::space});
    events.key(keycode::space, shipped | modifier::control);
    EXPECT_EQ(entered, 3);

    substrate->removeKeyboardAccessHotkey();
    EXPECT_EQ(hotkeys->claimCount(), 0u);
    EXPECT_FALSE(hotkeys->press(shipped, keycode::space));
    events.key(keycode::space, shipped);
    EXPECT_EQ(entered, 3);
    EXPECT_EQ(monitors.localMonitorCount(), 0u);
}

TEST_F(KeyboardAndRightClickTest, WithoutAClaimAGlobalMonitorWatchesOtherPrograms) {
    hotkeys->holdElsewhere(shipped, keycode::space);
    hotkeys->holdElsewhere(shipped, keycode::returnKey);
    int entered = 0;
    substrate->installKeyboardAccessHotkey(shipped, keycode::space, [&] { ++entered; });
    EXPECT_FALSE(substrate->keyboardAccessHotkey()->claimsCombination());
    EXPECT_EQ(monitors.globalMonitorCount(), 1u);
    Event press;
    press.type = EventType::keyDown;
    press.keyCode = keycode::space;
    press.modifierFlags = shipped;
    press.windowNumber = 777; // another program's window
    monitors.dispatchGlobal(press);
    EXPECT_EQ(entered, 1);
    // Replacing the hotkey releases the earlier one with its monitors.
    substrate->installKeyboardAccessHotkey(shipped, keycode::returnKey, [&] { entered += 10; });
    EXPECT_EQ(monitors.globalMonitorCount(), 1u);
    EXPECT_EQ(monitors.localMonitorCount(), 1u);
    monitors.dispatchGlobal(press);
    EXPECT_EQ(entered, 1);
    // The probes push a synthetic press through the same test.
    press.keyCode = keycode::returnKey;
    substrate->keyboardAccessHotkey()->deliver(press);
    EXPECT_EQ(entered, 11);
    substrate->removeKeyboardAccessHotkey();
    EXPECT_EQ(monitors.globalMonitorCount(), 0u);
}

TEST_F(KeyboardAndRightClickTest, TheNavigatorTurnsPanelKeysIntoCommandsAndSwallowsThem) {
    std::vector<BarKeyboardCommand> commands;
    substrate->installKeyboardNavigation([&](BarKeyboardCommand c) { commands.push_back(c); });
    ScriptedEvents events(substrate->windowNumber());
    events.key(keycode::rightArrow);
    events.key(keycode::downArrow, modifier::shift);
    events.key(keycode::leftArrow);
    events.key(keycode::upArrow);
    events.key(keycode::returnKey);
    events.key(keycode::space);
    events.key(keycode::keypadEnter);
    events.key(keycode::escape);
    events.key(0); // a letter
    using C = BarKeyboardCommand;
    EXPECT_EQ(commands,
              (std::vector<C>{C::moveForward, C::moveForward, C::moveBackward, C::moveBackward,
                              C::activate, C::activate, C::activate, C::dismiss}));
    EXPECT_EQ(view->keys, std::vector<std::uint16_t>{0}) << "only the letter reached the view";

    // Another window of the program: untouched.
    platform::Panel other(platform::PanelStyle{}, Rect{{0, 200}, {100, 100}});
    auto otherView = std::make_shared<RecordingView>(Rect{{0, 0}, {100, 100}});
    other.contentView()->addSubview(otherView);
    other.makeFirstResponder(otherView);
    ScriptedEvents(other.windowNumber()).key(keycode::rightArrow);
    EXPECT_EQ(commands.size(), 8u);
    EXPECT_EQ(otherView->keys, std::vector<std::uint16_t>{keycode::rightArrow});
}

TEST_F(KeyboardAndRightClickTest, WithoutReinjectionOtherProgramsRightClicksStayThere) {
    std::vector<Event> handled;
    substrate->installRightClickReinjection(false, [&](const Event& e) { handled.push_back(e); });
    EXPECT_EQ(monitors.globalMonitorCount(), 0u);
    Event elsewhere;
    elsewhere.type = EventType::rightMouseDown;
    elsewhere.windowNumber = 777;
    monitors.dispatchGlobal(elsewhere);
    executor.runUntilIdle();
    EXPECT_TRUE(handled.empty());

    // A right click on the bar reaches the handler once and still reaches the bar's views.
    ScriptedEvents(substrate->windowNumber()).click({50, 30}, 1);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].type, EventType::rightMouseDown);
    EXPECT_EQ(view->clicks, std::vector<platform::MouseButton>{platform::MouseButton::right});
}

TEST_F(KeyboardAndRightClickTest, WithReinjectionAnotherProgramsRightClickComesToThePanelOnce) {
    std::vector<Event> handled;
    substrate->installRightClickReinjection(true, [&](const Event& e) { handled.push_back(e); });
    Event elsewhere;
    elsewhere.type = EventType::rightMouseDown;
    elsewhere.windowNumber = 777;
    elsewhere.locationInWindow = {600, 400};
    elsewhere.modifierFlags = modifier::control;
    monitors.dispatchGlobal(elsewhere);
    EXPECT_TRUE(handled.empty()) << "posted for a later turn";
    executor.runUntilIdle();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].windowNumber, substrate->windowNumber());
    EXPECT_EQ(handled[0].locationInWindow, (platform::Point{0, 0}));
    EXPECT_EQ(handled[0].modifierFlags, modifier::control);
    EXPECT_EQ(handled[0].clickCount, 1);

    const auto simulated = substrate->reinjector()->simulateGlobalRightClick(modifier::option);
    ASSERT_TRUE(simulated);
    EXPECT_EQ(simulated->windowNumber, 0u);
    executor.runUntilIdle();
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[1].windowNumber, substrate->windowNumber());
    EXPECT_EQ(handled[1].modifierFlags, modifier::option);

    // With the panel gone nothing is posted.
    const auto reinjector = substrate->reinjector();
    substrate.reset();
    reinjector->simulateGlobalRightClick(0);
    executor.runUntilIdle();
    EXPECT_EQ(handled.size(), 2u);
}

TEST_F(KeyboardAndRightClickTest, ReplacingTheReinjectorRemovesTheEarliersMonitors) {
    int first = 0;
    substrate->installRightClickReinjection(true, [&](const Event&) { ++first; });
    substrate->installRightClickReinjection(false, [](const Event&) {});
    EXPECT_EQ(monitors.globalMonitorCount(), 0u);
    EXPECT_EQ(monitors.localMonitorCount(), 1u);
    ScriptedEvents(substrate->windowNumber()).click({50, 30}, 1);
    EXPECT_EQ(first, 0);
}

// The controller's panel hands out a token that removes the hook it installed, and only that
// one: a token of an earlier installation leaves a later one in place.
TEST_F(KeyboardAndRightClickTest, TheControllersTokenRemovesItsRightClickHook) {
    auto shared = std::make_shared<BarPanelSubstrate>(
        DockEdge{Orientation::horizontal, CrossSide::end}, kScreen, 60,
        BarPanelSubstrate::Services{.displayAllowed = [] { return true; }, .hotkeys = hotkeys});
    shared->show();
    const std::size_t monitorsBefore = monitors.localMonitorCount();
    LivePanelSubstrate panel(shared);
    int first = 0;
    int second = 0;
    const auto earlier = panel.installRightClickReinjection([&](const Event&) { ++first; });
    const auto later = panel.installRightClickReinjection([&](const Event&) { ++second; });
    earlier->dispose();
    ScriptedEvents(shared->windowNumber()).click({50, 30}, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "an earlier token leaves the later hook";

    later->dispose();
    EXPECT_EQ(shared->reinjector(), nullptr);
    EXPECT_EQ(monitors.localMonitorCount(), monitorsBefore);
    ScriptedEvents(shared->windowNumber()).click({50, 30}, 1);
    EXPECT_EQ(second, 1) << "the hook is gone";
}

} // namespace
} // namespace vorlane
