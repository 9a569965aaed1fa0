// The two key watchers of the bar: the keyboard-access hotkey, which sees one combination
// wherever the keyboard focus is, and the navigator, which turns arrow, activation and escape
// keys pressed in the bar panel into commands. Neither decides what a command does.
#pragma once

#include "Engine/Surface/BarKeyboardCommand.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace vorlane {

// The planted fault of the hotkey: it watches other programs' key presses only, so a press in
// one of our own windows never reaches it.
inline constexpr std::string_view keyboardAccessWithoutLocalMonitorFault =
    "keyboard-access-hotkey-without-local-monitor";

// Main thread only. The callbacks hold it weakly and do nothing once it is gone; releasing it
// removes the desktop-wide watch first, then the local monitor.
class BarKeyboardAccessHotkey final : public std::enable_shared_from_this<BarKeyboardAccessHotkey> {
public:
    // Watches key presses of this program (a local monitor that passes every press on) and of
    // the whole desktop: through a claim on `hotkeys` when one is given and takes the
    // combination (the only way to see modifiers in another program on X11), else through a
    // global monitor. A claimed combination never reaches our own windows either, so each
    // press calls the handler once.
    static std::shared_ptr<BarKeyboardAccessHotkey>
    make(std::uint64_t modifierFlags, std::uint16_t keyCode, std::function<void()> handler,
         std::shared_ptr<platform::GlobalHotkeys> hotkeys = nullptr);
    ~BarKeyboardAccessHotkey();
    BarKeyboardAccessHotkey(const BarKeyboardAccessHotkey&) = delete;
    BarKeyboardAccessHotkey& operator=(const BarKeyboardAccessHotkey&) = delete;

    std::uint64_t modifierFlags() const { return modifierFlags_; }
    std::uint16_t keyCode() const { return keyCode_; }
    // Whether the combination is claimed desktop-wide rather than watched by a global monitor.
    bool claimsCombination() const { return claim_ != nullptr; }

    // The hotkey test on one key-down event: the handler runs when it passes.
    void deliver(const platform::Event& event);

private:
    BarKeyboardAccessHotkey(std::uint64_t modifierFlags, std::uint16_t keyCode,
                            std::function<void()> handler);

    std::uint64_t modifierFlags_;
    std::uint16_t keyCode_;
    std::function<void()> handler_;
    std::shared_ptr<platform::Disposable> claim_;
    std::shared_ptr<platform::Disposable> globalMonitor_;
    std::shared_ptr<platform::Disposable> localMonitor_;
};

// Main thread only. Holds the panel weakly; releasing it removes its monitor.
class BarKeyboardNavigator final : public std::enable_shared_from_this<BarKeyboardNavigator> {
public:
    using Handler = std::function<void(BarKeyboardCommand)>;

    // Watches key-down events of this program: a key of the navigator's table pressed in the
    // panel goes to the handler and no further; every other event passes on.
    static std::shared_ptr<BarKeyboardNavigator> make(std::weak_ptr<platform::Panel> panel,
                                                      Handler handler);
    ~BarKeyboardNavigator();
    BarKeyboardNavigator(const BarKeyboardNavigator&) = delete;
    BarKeyboardNavigator& operator=(const BarKeyboardNavigator&) = delete;

private:
    explicit BarKeyboardNavigator(Handler handler) : handler_(std::move(handler)) {}

    Handler handler_;
    std::shared_ptr<platform::Disposable> localMonitor_;
};

} // namespace vorlane
