// The GUI application object a program with windows makes first, on the main thread, before any
// window, screen, menu or event of the UI kit, and keeps until it ends.
#pragma once

#include <memory>
#include <string>

namespace vorlane::platform {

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

} // namespace vorlane::platform
