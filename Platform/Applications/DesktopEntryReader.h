// Desktop entries read and launched through GIO, shared by the installed-application index and
// the live desktop's window matching. GIO parses an entry's Exec line itself and spawns the
// program directly, so no file name or argument is ever interpreted by a shell. GIO stays out
// of this header.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// The desktop-file id of an identifier: ".desktop" added unless it is there already.
std::string desktopFileID(const std::string& identifier);
// The identifier without a trailing ".desktop" (one that is nothing but it is left alone).
std::string withoutDesktopSuffix(const std::string& identifier);

struct DesktopEntryFields {
    // GIO's desktop-file id; empty for an entry read from a file outside the data directories.
    std::string id;
    // The entry's Name; empty when it has none.
    std::string name;
    // The icon as GIO writes it (a theme name or a file path); empty when there is none.
    std::string icon;
    // A themed icon's names, best first; empty for an icon file.
    std::vector<std::string> iconNames;
    // An icon file's path; empty for a themed icon.
    std::string iconFile;
    std::string startupWMClass;
    // The base name of the program the entry runs ("xterm").
    std::string executable;
    // NoDisplay is no reason to hide it; Hidden is.
    bool hidden = false;
    // Its Exec line takes files or URIs (%f, %F, %u, %U): only such an entry opens documents.
    bool takesFiles = false;
};

// The entry in the file; absent when GIO cannot read it (nor find its program).
std::optional<DesktopEntryFields> readDesktopEntryFile(const std::string& path);
// The entry the text of a desktop file holds, read as readDesktopEntryFile reads a file (with no
// id, as it lies in no data directory).
std::optional<DesktopEntryFields> readDesktopEntryText(std::string_view text);

// An Exec line without the deprecated field codes (%d, %D, %n, %N, %v, %m), which the desktop
// entry format has removed and ignored, with %k written out as `entryPath` quoted for the line;
// absent when the line has no deprecated code. A "%%" stays a literal percent sign.
std::optional<std::string> execWithoutDeprecatedFieldCodes(std::string_view exec,
                                                           const std::string& entryPath);

struct DesktopEntryActionFields {
    // The action's key in the entry ("new-window").
    std::string id;
    // Its Name, as the entry gives it for the current language ("Unnamed" when it has none).
    std::string name;

    bool operator==(const DesktopEntryActionFields&) const = default;
};

// The actions the entry in the file lists (its "Actions" key), in that order; empty when it
// lists none or cannot be read.
std::vector<DesktopEntryActionFields> readDesktopEntryActions(const std::string& path);
// Whether GIO finds an entry of this desktop-file id ("xterm.desktop") on the data directories.
bool desktopEntryInstalled(const std::string& desktopID);
// Every entry GIO finds on the data directories (XDG_DATA_HOME, XDG_DATA_DIRS), sorted by id;
// ids holding ":" are left out.
std::vector<DesktopEntryFields> readInstalledDesktopEntries();

struct DesktopEntryLaunchRequest {
    // File URIs handed to the program; none for a plain launch.
    std::vector<std::string> uris;
    // The startup-notification id handed on as DESKTOP_STARTUP_ID; none when empty.
    std::string startupID;
    // When given, the child is ours to reap: a watch on the main context reaps it and this
    // counts the children not yet reaped, and the pid stays meaningful while it runs. Otherwise
    // GLib spawns through an intermediate child, so the program is never left as our zombie.
    std::shared_ptr<std::atomic<std::size_t>> watchedChildren;
};

struct DesktopEntryLaunch {
    bool started = false;
    // No entry to launch.
    bool notFound = false;
    // The first process started.
    std::optional<std::int32_t> pid;
    // Every process started, in order: an Exec line that takes one file (%f, %u) runs once per
    // file.
    std::vector<std::int32_t> pids;
    std::string error;
};

// The entry at a file path, or by its desktop-file id.
DesktopEntryLaunch launchDesktopEntryFile(const std::string& path,
                                          const DesktopEntryLaunchRequest& request);
DesktopEntryLaunch launchDesktopEntry(const std::string& desktopID,
                                      const DesktopEntryLaunchRequest& request);
// A program by its command line, as a desktop entry's would start: the first argument is the
// program (looked up on PATH unless it names a path), the others are handed to it as they are,
// with no shell reading any of them. The request's URIs are not used. An empty command line
// starts nothing.
DesktopEntryLaunch launchCommandLine(const std::vector<std::string>& arguments,
                                     const DesktopEntryLaunchRequest& request);

} // namespace vorlane::platform
