// The bar's shortcuts while the settings window is in front: the keymap's monitor watches only
// other programs' input, so a press the window leaves untaken is handed to the keymap by the
// window itself, once, and a press a shortcut recorder takes never is.
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace modifier = platform::modifier;
namespace keycode = platform::keycode;

// Sends key presses to a settings window and to the global event monitors, and checks from the
// recorded command runs which of them reach the bar's keymap. The fixture binds one combination to
// a command that appends to ran, and gives the window a handler that leads to the bar port's
// handleKeymapKeyDown. A matched command runs on the executor, so ran is read only after
// runUntilIdle.
constexpr std::uint64_t hyper = modifier::option | modifier::shift | modifier::command;
// The same combination in Qt's terms, with option as Alt and command as Meta. Both constants must
// name the same modifiers, or a press in the window would not match the binding.
constexpr Qt::KeyboardModifiers qtHyper = Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
const std::string openID = "app.vorlane.test.open";

// The identifier is taken by value, so the task owns its copy; the vector belongs to the fixture
// and has to outlive the run.
platform::Task<void> noteRun(std::vector<std::string>* ran, std::string id) {
    ran->push_back(std::move(id));
    co_return;
}

class SettingsWindowKeymap : public test_support::ControllerHarness {
protected:
    // Qt needs its application object before the first widget exists, so it is acquired for the
    // whole suite and released after the last test.
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    void SetUp() override {
        ControllerHarness::SetUp();
        // No claimer: the keymap watches the desktop through a global monitor, as on X11
        // without key grabs.
        hotkeys.reset();
        build();
        commandToken =
            inputParts->commands->registerCommand(openID, [this] { return noteRun(&ran, openID); });
        // Set before start, so the binding is already there when the controller comes up.
        settingsCoordinator->keymap.bindings = {{openID, KeyCombo(hyper, keycode::returnKey)}};
        controller->start();

        const auto hostPages =
            test_support::generalHostPageOnly([] { return std::vector<OwnedSettingsSection>{}; });
        const auto model = std::make_shared<const SettingsHostModel>(
            std::make_shared<DeclaredSettingsPaneRegistry>(), std::vector<std::string>{},
            std::vector<std::string>{}, hostPages, SettingsHostModel::SettingValue{});
        auto actions = std::make_shared<SettingsHostActions>();
        actions->ports.settings = settings.windowPort();
        // The window's handler as the program wires it: the bar's keymap through its port.
        window = SettingsSidebarController::make(
            model, actions, SettingsStepActions::inert(),
            [bar = controller->settingsBarPort()](const platform::Event& event) {
                return bar->handleKeymapKeyDown(event);
            });
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        // The window goes first, since its key handler holds the bar's port.
        window.reset();
        controller->stop();
        commandToken.reset();
        ControllerHarness::TearDown();
    }

    // What one press inside the settings window ran, and whether the window took it.
    std::vector<std::string> pressInWindow(int key, Qt::KeyboardModifiers modifiers,
                                           bool* taken = nullptr) {
        ran.clear();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers the press before it returns, so whether it was accepted can be read
        // straight away; the command it matched runs only when the executor drains.
        QApplication::sendEvent(&window->headerStrip(), &press);
        if (taken) {
            *taken = press.isAccepted();
        }
        executor.runUntilIdle();
        return ran;
    }

    test_support::MemorySettings settings;
    std::shared_ptr<SettingsSidebarController> window;
    std::shared_ptr<platform::Disposable> commandToken;
    std::vector<std::string> ran;
};

TEST_F(SettingsWindowKeymap, APressTheWindowLeavesUntakenRunsItsCommandOnce) {
    // Confirms that a global monitor is in place, so there really is a second route by which one
    // press could run its command twice.
    ASSERT_EQ(platform::EventMonitors::shared().globalMonitorCount(), 1u);
    bool taken = false;
    EXPECT_EQ(pressInWindow(Qt::Key_Return, qtHyper, &taken), std::vector<std::string>{openID});
    EXPECT_TRUE(taken) << "a matched press goes no further";

    // Another combination stays the window's.
    EXPECT_EQ(pressInWindow(Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier, &taken),
              std::vector<std::string>{});
    // Only the command modifier was missing, which is enough for the press to match no binding and
    // stay unaccepted.
    EXPECT_FALSE(taken);
}

TEST_F(SettingsWindowKeymap, APressAShortcutRecorderTakesNeverRunsACommand) {
    std::optional<std::string> written;
    auto& recorder = ShortcutCaptureControlView::make(
        {"app.vorlane.test.other", "Other", [] { return std::optional<std::string>{}; },
         [&](const std::string& text) { written = text; },
         [](const std::optional<ShortcutBindingChange>&) { return std::optional<std::string>{}; }});
    // The recorder is placed under the settings window before capturing starts, so the press sent
    // to the header strip concerns the window it stands in.
    recorder.view().setParent(&window->window());
    recorder.recordTapped();
    ASSERT_TRUE(recorder.isCapturing());

    // This is deliberately the bound combination: if it got past the recorder to the keymap,
    // openID would appear in ran.
    EXPECT_EQ(pressInWindow(Qt::Key_Return, qtHyper), std::vector<std::string>{})
        << "the recorder's press is no shortcut";
    EXPECT_TRUE(written.has_value()) << "the recorder took the press";
    EXPECT_FALSE(recorder.isCapturing());

    // Once the recording is over the combination works again.
    EXPECT_EQ(pressInWindow(Qt::Key_Return, qtHyper), std::vector<std::string>{openID});
}

TEST_F(SettingsWindowKeymap, TheDesktopsCopyOfAPressInOurOwnWindowIsDropped) {
    // This number is registered with the monitors and the later one is not; that is the only
    // difference between the two presses.
    const std::uint64_t ownWindow = 0x4200001;
    const auto registration =
        platform::EventMonitors::shared().registerWindow(ownWindow, [](const platform::Event&) {});
    platform::Event press;
    press.type = platform::EventType::keyDown;
    press.modifierFlags = hyper;
    press.keyCode = keycode::returnKey;

    ran.clear();
    press.windowNumber = ownWindow;
    // The same event is sent twice with another window number, and ran is not cleared in between.
    // A single entry at the end therefore also shows that the first press added nothing.
    platform::EventMonitors::shared().dispatchGlobal(press);
    executor.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{}) << "the window hands that press over itself";

    press.windowNumber = 0x5100007;
    platform::EventMonitors::shared().dispatchGlobal(press);
    executor.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{openID}) << "another program's press runs it";
    // The monitors are shared by the whole process, so the registration must not be left for later
    // tests.
    registration->dispose();
}

} // namespace
} // namespace vorlane
