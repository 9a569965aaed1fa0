// The GUI application object a program with windows makes first, on the main thread, before any
// window, screen, menu or event of the UI kit, and keeps until it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

// Runs `make`, which makes the toolkit's application object, with what it allocates left out of
// the leak check of a sanitizer build. The toolkit runs its libraries' start-up routines inside
// that constructor; the web engine's keeps a few allocations for the life of the process, made
// from code the leak check cannot walk the stack of (so no suppression can name them).
// Everything after it stays checked.
void makeApplicationObject(const std::function<void()>& make);

class GuiApplication final {
public:
    struct Options {
        // When false, closing the last window (settings, an alert) does not end the main loop:
        // a program that lives in the tray keeps running.
        bool quitOnLastWindowClosed = true;
    };

    // `argc` and `argv` must outlive the object.
    GuiApplication(int& argc, char** argv, const std::string& name, Options options);
    ~GuiApplication();
    GuiApplication(const GuiApplication&) = delete;
    GuiApplication& operator=(const GuiApplication&) = delete;

    // Whether the windows go to an X server's screen, rather than nowhere (the offscreen
    // platform of the tests).
    bool drawsOnXServer() const;

    struct Object;

private:
    std::unique_ptr<Object> object_;
};

// Whether one of the program's windows holds the keyboard focus, which makes it the active
// application; false before the application object exists.
bool applicationIsActive();
// Whether the program's windows go to an X server (not to memory alone, as under the offscreen
// toolkit platform); false before the application object exists.
bool applicationDrawsOnXServer();
// Whether the X window of that number is one of the program's own top-level windows, any the
// toolkit made for it (the bar's panels, the settings window, an editor, an alert, a file
// panel); false before the application object exists and off an X server, where window numbers
// are the toolkit's own and name no window of the desktop. Main thread only.
bool isProgramWindow(std::uint64_t windowNumber);

// Makes the program the active application. With `bringAllWindowsForward`, every shown window of
// the program's own (those registered as such, never the bar's panels) is raised first; the
// window holding the keyboard focus keeps it and ends in front, or, when none holds it, the
// last registered shown window takes it. Whether the window system lets the program be active
// is the window system's to say (applicationIsActive tells). Main thread only.
void activateApplication(bool bringAllWindowsForward);

} // namespace vorlane::platform
