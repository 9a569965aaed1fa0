// The installed applications: looking one up by its identifier (where it lies, its name, its
// icon), launching it, and hearing when the applications folders change. On Linux an
// application identifier is a desktop-file id and the directory reads desktop entries.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// An icon as loaded from its file, so that nothing has to read it again when it is drawn.
struct ApplicationIcon {
    std::string path;
    std::vector<std::uint8_t> data;

    bool operator==(const ApplicationIcon&) const = default;
};

struct InstalledApplicationEntry {
    // Where the application is described (the desktop entry's path).
    std::string location;
    // Its display name; never empty.
    std::string name;
    // Absent when it names none or none is found.
    std::optional<ApplicationIcon> icon;

    bool operator==(const InstalledApplicationEntry&) const = default;
};

struct LaunchResult {
    bool started = false;
    // No installed application has the identifier.
    bool notFound = false;
    // The process started, when known.
    std::optional<std::int64_t> pid;
    // Why it did not start; empty when it started.
    std::string error;
};

// A command an application offers beside its plain launch (on Linux, an action of its desktop
// entry), shown on its item menu as its own menu's rows.
struct ApplicationAction {
    std::string id;
    std::string name;

    bool operator==(const ApplicationAction&) const = default;
};

class ApplicationDirectory {
public:
    virtual ~ApplicationDirectory() = default;

    // Safe from any thread and may read files: callers keep it off the main thread. Absent when
    // no installed application has the identifier (or the identifier is not a valid one).
    virtual std::optional<InstalledApplicationEntry>
    lookup(const std::string& applicationID) const = 0;
    // Main thread. Starts the application without asking the user anything.
    virtual LaunchResult launch(const std::string& applicationID) = 0;
    // Main thread: `handler` runs on the main thread after the applications folders change,
    // until the token is disposed.
    virtual std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) = 0;
    // Safe from any thread and may read files, like lookup(). The actions the installed
    // application offers, in its own order; empty when it offers none, is not installed, or the
    // directory cannot tell (as this default says).
    virtual std::vector<ApplicationAction> actions(const std::string& applicationID) const;
    // Main thread. Starts a program by the command line it once ran with (the program, then its
    // arguments, none of them read by a shell), for an application no desktop entry describes.
    // A directory that cannot start programs so answers it did not, as this default does.
    virtual LaunchResult launchCommandLine(const std::vector<std::string>& arguments);
};

// A desktop-file id that can name a file: letters, digits, ".", "_" and "-", not starting with
// ".", so that no identifier can reach outside the applications folders.
bool isValidApplicationID(std::string_view applicationID);

} // namespace vorlane::platform
