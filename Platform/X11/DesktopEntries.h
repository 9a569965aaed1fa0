// The installed desktop entries as the live desktop needs them: which entry a window belongs to,
// launching an entry (with files) without a shell, the entries that open a file, and an entry's
// own actions. Reads and launches through GIO, which parses Exec lines itself and spawns the
// program directly, so no file name or argument is ever interpreted by a shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform::x11 {

struct DesktopEntry {
    // The desktop-file id ("org.example.Viewer.desktop"); never contains ":".
    std::string id;
    std::string name;
    // The icon as GIO writes it (a theme name or a file path); empty when there is none.
    std::string icon;
    std::string startupWMClass;
    // The base name of the program the entry runs ("xterm").
    std::string executable;

    bool operator==(const DesktopEntry&) const = default;
};

struct DesktopEntryAction {
    std::string id;
    std::string name;

    bool operator==(const DesktopEntryAction&) const = default;
};

// What a window offers for telling its application.
struct WindowIdentityHints {
    // _GTK_APPLICATION_ID, empty when absent.
    std::string applicationID;
    // WM_CLASS instance and class, empty when absent.
    std::string wmInstance;
    std::string wmClass;
    // The base name of the owning process's program, empty when unknown.
    std::string executable;
};

// Main thread only.
class DesktopEntries final {
public:
    // Reads the installed entries.
    DesktopEntries();
    // Holds the given entries instead (tests of the matching rules).
    explicit DesktopEntries(std::vector<DesktopEntry> entries);

    // Reads every entry on the data directories again (XDG_DATA_HOME, XDG_DATA_DIRS).
    void reload();
    // Every entry on the data directories, sorted by id: reload() without taking them in, for a
    // reading on another thread (GIO locks its index of the folders itself).
    static std::vector<DesktopEntry> readInstalled();
    const std::vector<DesktopEntry>& entries() const { return entries_; }
    std::optional<DesktopEntry> entry(const std::string& id) const;

    // The desktop-file id of a window's application, first rule that matches:
    //  1. an entry whose id is the window's application id followed by ".desktop";
    //  2. an entry whose StartupWMClass equals the WM_CLASS class or instance;
    //  3. an entry whose id, without ".desktop" and compared case-insensitively, equals the
    //     WM_CLASS class or instance, or whose id's last dotted part does;
    //  4. an entry whose program has the base name of the process's program.
    // Among several entries matching one rule the smallest id wins. Absent when none matches.
    std::optional<std::string> match(const WindowIdentityHints& hints) const;
    // The entry the window itself names, by the first three rules above only: what its own
    // application id or WM_CLASS tells, never its program (one program may show the windows of
    // several entries, each naming its own class).
    std::optional<std::string> matchWindow(const WindowIdentityHints& hints) const;
    // The identifier of a window without an entry: the WM_CLASS class (else instance) in lower
    // case, with ":" and "/" replaced by "_"; absent when the window has no WM_CLASS.
    static std::optional<std::string> fallbackIdentifier(const WindowIdentityHints& hints);

    // Launches the entry with the given file URIs (none for a plain launch), handing it the
    // startup-notification id (DESKTOP_STARTUP_ID) when one is given; the pid of the started
    // process, absent when the launch failed (with the reason in `error`).
    std::optional<std::int32_t> launch(const std::string& id, const std::vector<std::string>& uris,
                                       const std::string& startupID, std::string& error);
    // The entries that can open the file, the default one first.
    std::vector<std::string> entriesForFile(const std::string& path) const;
    std::vector<DesktopEntryAction> actions(const std::string& id) const;
    bool launchAction(const std::string& id, const std::string& action);

private:
    std::vector<DesktopEntry> entries_;
};

// The installed entries read on a thread of its own, started as this is made, for a start-up
// with other work to do meanwhile (reading every entry takes milliseconds). The environment must
// not change while the thread runs: GIO reads the data directories and the locale from it. Where
// no thread can start, take() reads the entries itself.
class DesktopEntriesReadAhead final {
public:
    DesktopEntriesReadAhead();
    // Waits for the thread when nothing took its entries.
    ~DesktopEntriesReadAhead();
    DesktopEntriesReadAhead(const DesktopEntriesReadAhead&) = delete;
    DesktopEntriesReadAhead& operator=(const DesktopEntriesReadAhead&) = delete;

    // The entries as the thread read them, once it has; a second take reads them afresh.
    DesktopEntries take();

private:
    std::thread reader_;
    std::optional<std::vector<DesktopEntry>> read_;
};

// Asks the file manager over the session bus to show the items (org.freedesktop.FileManager1);
// whether it accepted. Waits at most `timeoutMilliseconds` for the answer.
bool revealInFileManager(const std::vector<std::string>& paths, int timeoutMilliseconds);

} // namespace vorlane::platform::x11
