// A scenario for the simulated desktop, read from a JSON file (VORLANE_DESKTOP_STAGE): its
// desktops, the applications running with their windows, and which one is frontmost. Probes
// and tests stage a desktop with it without a line of code of their own.
//
// {"desktops": 2, "currentDesktop": 2, "frontmost": 41,
//  "applications": [{"pid": 41, "bundleID": "app.vorlane.fixture.editor",
//                    "name": "Fixture Editor", "responding": true,
//                    "windows": [{"title": "Untitled", "frame": [100, 100, 800, 600],
//                                 "desktops": [1], "minimized": false}]}]}
//
// Beyond that, for the fixture applications: an application may decline a quit
// ("declinesQuit"), survive a forced one ("refusesForceQuit"), start hidden, have element reads
// that fail or take longer than the 0.5 s probes allow ("accessibility": "unreadable" or
// "slow"), menus whose items' presses open a window or quit it, and documents open (a window
// each, in the action log as "open"). "installed" lists the installed applications (id, name,
// content types, desktop actions, a launch latency in seconds, a launch failure's text, the
// titles of the windows and the menus a new instance has, whether it comes forward, and what its
// windows and element tree do beyond the ordinary): a launch answers a new pid at once and the
// instance runs after the latency. "recents" stages the recently-used store ("present",
// "absent", "unreadable" or "malformed") with its documents (relative to a documents folder,
// repeats allowed, some "missing"), seeded into a scratch
// folder with seed(); "activationMovesToWindowDesktop", "displaysAsleep" and "refusesKeyFocus" (the
// window manager gives the program's own windows no keyboard focus) are desktop policies. An
// application may stand for the program itself ("ownProcess"), an installed one may clamp its
// windows' size ("maximumSize"), and "ownActivationKeepsFrontmost" stages the split between the
// frontmost application and the window holding the keyboard focus. "menuBarsReadable" lets the
// staged applications' menu bars be read as other applications' menu bars (SimulatedMenuBars).
// An installed application may name its icon file ("icon") and take a while to be looked up
// ("lookupLatency", seconds).
// A window may be left out of chosen reads of the window list ("absentFromListReads"), as a
// window server that drops a window for a moment would.
//
// Desktops are counted from 1 in the order made; a window's frame is in window-server
// coordinates (origin top left). Everything but the pids is optional; unknown members are
// refused, so a misspelt one cannot pass unnoticed.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {

class SimulatedApplicationDirectory;
class SimulatedDesktop;

struct SimulatedStageMenuItem {
    std::string title;
    bool enabled = true;
    // The window a press opens (its title), if any.
    std::optional<std::string> opensWindow;
    // Whether a press quits the application.
    bool quits = false;

    bool operator==(const SimulatedStageMenuItem&) const = default;
};

struct SimulatedStageMenu {
    std::string title;
    std::vector<SimulatedStageMenuItem> items;

    bool operator==(const SimulatedStageMenu&) const = default;
};

enum class SimulatedStageReads { readable, unreadable, slow };

struct SimulatedStageInstalled {
    std::string id;
    std::string name;
    std::vector<std::string> contentTypes;
    // Desktop actions: identifier and name.
    std::vector<std::pair<std::string, std::string>> actions;
    // How long after its launch a new instance runs.
    Duration launchLatency{0};
    // A launch fails with this text.
    std::optional<std::string> launchFailure;
    // The menus every new instance has, as a running application's.
    std::vector<SimulatedStageMenu> menus;
    // The windows (by title) every new instance opens as it starts, on the current desktop, the
    // last one focused: an editor's untitled document.
    std::vector<std::string> windows;
    // A new instance comes to the front once it runs, as a window manager focuses a newly shown
    // window.
    bool comesForward = false;
    // The largest size the new instance's windows take ("maximumSize": [width, height]): a
    // larger "AXSize" is refused and changes nothing, as a window's size clamp would leave it.
    std::optional<Size> windowMaximumSize;
    // The icon file its entry names ("icon"), as the desktop's entries name one: a path relative
    // to the stage file's folder when read from a file.
    std::optional<std::string> icon;
    // How long a lookup of it takes ("lookupLatency"), as a slow applications folder would.
    Duration lookupLatency{0};
    // What a new instance's windows and element tree do beyond the ordinary: its windows left
    // out of its "AXWindows" ("windowsInAccessibility": false; the window server still lists
    // them), or with no number the element tree can tell ("windowNumbersTold": false); every read
    // through its elements failing, or taking longer than the 0.5 s probes allow, from the first
    // minimize of one of its windows on ("minimizedReads": "unreadable" or "slow"); its minimize
    // and deminimize notifications late by "notificationLatency" seconds; a quit declined
    // ("declinesQuit") and a forced one survived ("refusesForceQuit").
    bool windowsInAccessibility = true;
    bool windowNumbersTold = true;
    SimulatedStageReads minimizedReads = SimulatedStageReads::readable;
    Duration notificationLatency{0};
    bool declinesQuit = false;
    bool refusesForceQuit = false;

    bool operator==(const SimulatedStageInstalled&) const = default;
};

struct SimulatedStageRecentDocument {
    // Relative to the documents folder; never leaves it.
    std::string path;
    std::string application;
    // No file is made for it.
    bool missing = false;

    bool operator==(const SimulatedStageRecentDocument&) const = default;
};

enum class SimulatedStageStore { present, absent, unreadable, malformed };

struct SimulatedStageRecents {
    SimulatedStageStore store = SimulatedStageStore::present;
    // Most recent first.
    std::vector<SimulatedStageRecentDocument> documents;

    bool operator==(const SimulatedStageRecents&) const = default;

    // Makes the store at `storeFile` as staged (nothing when absent, a folder in its place when
    // unreadable, text that is no bookmark file when malformed) and every document not missing
    // in `documentsFolder`, as an empty file when none is there.
    void seed(const std::filesystem::path& storeFile,
              const std::filesystem::path& documentsFolder) const;
    // The bookmark file's text for the documents under `documentsFolder`.
    std::string bookmarkText(const std::filesystem::path& documentsFolder) const;
};

struct SimulatedStageWindow {
    std::string title;
    std::optional<Rect> frame;
    // 1-based desktops; empty puts it on the current one.
    std::vector<std::int64_t> desktops;
    bool minimized = false;
    // The application's focused window (the last one so staged wins), which makes its
    // application frontmost unless the stage names another.
    bool focused = false;
    // "absentFromListReads": SimulatedWindowDescription::absentFromListReads.
    std::vector<std::size_t> absentFromListReads;

    bool operator==(const SimulatedStageWindow&) const = default;
};

struct SimulatedStageApplication {
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    bool responding = true;
    std::vector<SimulatedStageWindow> windows;
    bool declinesQuit = false;
    bool refusesForceQuit = false;
    bool hidden = false;
    SimulatedStageReads accessibility = SimulatedStageReads::readable;
    std::vector<SimulatedStageMenu> menus;
    // Documents open in it (absolute paths), a window each.
    std::vector<std::string> documents;

    // The notification count it shows ("badgeCount"); none below 1.
    std::int64_t badgeCount = 0;
    // It stands for this program ("ownProcess"): it runs under the program's own process
    // identifier, and its staged pid names it elsewhere in the stage ("frontmost").
    bool ownProcess = false;

    bool operator==(const SimulatedStageApplication&) const = default;
};

struct SimulatedDesktopStage {
    static constexpr std::int64_t maximumDesktops = 64;
    static constexpr std::size_t maximumFileBytes = 1 << 20;

    std::int64_t desktops = 1;
    std::optional<std::int64_t> currentDesktop;
    std::vector<SimulatedStageApplication> applications;
    std::optional<std::int32_t> frontmost;
    std::vector<SimulatedStageInstalled> installed;
    std::optional<SimulatedStageRecents> recents;
    bool activationMovesToWindowDesktop = false;
    bool displaysAsleep = false;
    bool refusesKeyFocus = false;
    // SimulatedDesktop::setOwnActivationKeepsFrontmost.
    bool ownActivationKeepsFrontmost = false;
    // Whether other applications' menu bars can be read (SimulatedMenuBars); without it the
    // desktop reads none, as one without an accessibility bus.
    bool menuBarsReadable = false;

    // How long a slow application's element reads take: past what probes wait for.
    static constexpr Duration slowReadLatency = std::chrono::milliseconds(800);

    bool operator==(const SimulatedDesktopStage&) const = default;

    // Throws DecodingError (located) for malformed JSON, a wrong type, an unknown member, a
    // desktop count outside 0 to 64, a desktop or frontmost pid that names nothing, a pid that
    // is not positive or repeats, a frame that is not four finite numbers with a
    // non-negative size, an unknown word, an installed id that repeats or is no valid
    // application id, a latency that is negative or not finite, a document that is not absolute,
    // or a recent document's path that is absolute or climbs out of its folder.
    static SimulatedDesktopStage read(std::span<const std::uint8_t> bytes);
    // Also throws std::system_error when the file cannot be read (or is over 1 MiB). A relative
    // icon path of an installed application is taken from the file's folder.
    static SimulatedDesktopStage readFile(const std::filesystem::path& file);

    // Stages it on a desktop that has nothing scripted yet; the installed applications go into
    // `directory` when one is given, whose launches then run their new instances on the
    // desktop (after their latency, on the main executor).
    void applyTo(SimulatedDesktop& desktop,
                 SimulatedApplicationDirectory* directory = nullptr) const;
};

} // namespace vorlane::platform
