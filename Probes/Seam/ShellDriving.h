// The acts that reach a running bar from the shell around it, as a user's act reaches it there: a
// key press handed to the keymap's monitor, a command run as its shortcut runs it, the keymap's
// monitor installed as the launch installs it, the status menu's resume row, a refresh asked for
// as the shell asks one, a store gesture ended as each gesture of the bar ends, and the
// configuration stored as the bar's quit stores it. Main thread only.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"

#include <functional>
#include <string>

namespace vorlane {

class BarController;

namespace driving {

// Whether the key press is one of the keymap's combinations, exactly, handed over as the
// desktop-wide claim or the global monitor hands one; its command is dispatched on a later turn.
bool pressKeymapKey(BarController& bar, const platform::Event& keyDown);
// The command run on a later turn, as a key press of its shortcut runs it; nothing once the bar
// is gone, and a failing command is dropped.
void runCommandLater(BarController& bar, const std::string& commandID);
// The key monitor put over the live keymap's installable combinations, as the launch installs it
// once the application's commands are declared.
void installKeymapMonitor(BarController& bar);
// The canvas watchdog's suspension ended, as the status menu's resume row ends it.
void resumeSuspendedCanvas(BarController& bar);
// A refresh, as the shell asks one: false, without rendering, while a drag is in flight; else
// the render refresh's answer.
platform::Task<bool> refreshUnlessDragging(BarController& bar);
// The end of a gesture that wrote the bar's stores: one write of the configuration asked for and
// the gesture settle scheduled, as each gesture of the bar ends.
void endStoreGesture(BarController& bar);
// One write of the configuration asked for, as the bar asks one after a store edit; every
// request before that write runs shares it.
void requestConfigurationWrite(BarController& bar);
// The shell's run closed as at quit: a pending configuration apply waited for, the bar state and
// the configuration written, then `done`.
void flushConfigurationAsAtQuit(BarController& bar, std::function<void()> done);

} // namespace driving

} // namespace vorlane
