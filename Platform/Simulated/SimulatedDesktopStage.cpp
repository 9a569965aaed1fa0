// Reading and staging a simulated desktop's scenario.
#include "Platform/Simulated/SimulatedDesktopStage.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>

namespace vorlane::platform {

namespace {

// Throws at the first key outside the known list, so a misspelled member stops the reading instead
// of quietly leaving its default in place. Each reader below calls it before it takes any member,
// which means a new member must be added both to that list and to the code that reads it.
void onlyMembers(const JsonReader& reader, std::initializer_list<std::string_view> known) {
    for (const auto& key : reader.asObject().keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            throw reader.dataCorruptedError("Unknown member \"" + key + "\".");
        }
    }
}

// Desktops are named by position, counting from 1. With three desktops 1, 2 and 3 pass, and 0 and
// 4 throw; with none, every index throws. applyTo subtracts one and indexes its vector without a
// further check, so this range is what keeps that access in bounds.
std::int64_t desktopIndex(const JsonReader& reader, std::int64_t desktops) {
    const auto index = reader.asInt64();
    if (index < 1 || index > desktops) {
        throw reader.dataCorruptedError("No desktop " + std::to_string(index) + ".");
    }
    return index;
}

// The position may be negative and a size of zero passes; only a negative width or height is
// refused. The count is checked first because the loop below indexes exactly four values.
Rect readFrame(const JsonReader& reader) {
    const auto values = reader.asArray();
    if (values.size() != 4) {
        throw reader.dataCorruptedError("A frame is four numbers: x, y, width, height.");
    }
    double numbers[4];
    for (std::size_t index = 0; index < 4; ++index) {
        numbers[index] = values[index].asDouble();
    }
    if (numbers[2] < 0 || numbers[3] < 0) {
        throw reader.dataCorruptedError("A frame's size is never negative.");
    }
    return Rect{Point{numbers[0], numbers[1]}, Size{numbers[2], numbers[3]}};
}

// The desktop count must be known already, as the window's desktops are checked against it here.
// An absent frame stays unset, and applyTo then keeps the bounds a new window description starts
// with. A desktop listed twice is kept twice.
SimulatedStageWindow readWindow(const JsonReader& reader, std::int64_t desktops) {
    onlyMembers(reader,
                {"title", "frame", "desktops", "minimized", "focused", "absentFromListReads"});
    SimulatedStageWindow window;
    window.title = reader.optionalString("title").value_or("");
    if (auto frame = reader.optionalMember("frame")) {
        window.frame = readFrame(*frame);
    }
    if (auto list = reader.optionalArray("desktops")) {
        for (const auto& entry : *list) {
            window.desktops.push_back(desktopIndex(entry, desktops));
        }
    }
    window.minimized = reader.optionalBoolean("minimized").value_or(false);
    window.focused = reader.optionalBoolean("focused").value_or(false);
    if (auto reads = reader.optionalArray("absentFromListReads")) {
        for (const auto& entry : *reads) {
            const auto read = entry.asInt64();
            if (read < 1) {
                throw entry.dataCorruptedError("The window list's reads count from 1.");
            }
            // The check above has ruled out negative values, which this cast to an unsigned type
            // would turn into enormous read numbers.
            window.absentFromListReads.push_back(static_cast<std::size_t>(read));
        }
    }
    return window;
}

// The value is taken as 64 bits and narrowed only after the range check, so 2147483648 is refused
// rather than wrapping round to a negative pid.
std::int32_t readPid(const JsonReader& reader) {
    const auto pid = reader.asInt64();
    if (pid < 1 || pid > INT32_MAX) {
        throw reader.dataCorruptedError("A pid is a positive 32-bit number.");
    }
    return static_cast<std::int32_t>(pid);
}

// Matches the whole text exactly, case included, and gives the value paired with it. Callers name
// E themselves because it cannot be deduced from the nested braces of the word list.
template <class E>
E readWord(const JsonReader& reader, std::initializer_list<std::pair<std::string_view, E>> words) {
    const auto text = reader.asString();
    for (const auto& [word, value] : words) {
        if (text == word) {
            return value;
        }
    }
    throw reader.dataCorruptedError("Unknown word \"" + text + "\".");
}

// Order, repeats and empty strings are all kept; a caller that needs more than that has to check
// the result itself.
std::vector<std::string> readStrings(const JsonReader& reader) {
    std::vector<std::string> values;
    for (const auto& entry : reader.asArray()) {
        values.push_back(entry.asString());
    }
    return values;
}

// Menus of running and of installed applications both come through here. A menu without items is
// valid, while a title is required at both levels. An item is enabled unless the stage says
// otherwise, and one with neither opensWindow nor quits is only there to be seen.
SimulatedStageMenu readMenu(const JsonReader& reader) {
    onlyMembers(reader, {"title", "items"});
    SimulatedStageMenu menu;
    menu.title = reader.member("title").asString();
    if (auto items = reader.optionalArray("items")) {
        for (const auto& entry : *items) {
            onlyMembers(entry, {"title", "enabled", "opensWindow", "quits"});
            SimulatedStageMenuItem item;
            item.title = entry.member("title").asString();
            item.enabled = entry.optionalBoolean("enabled").value_or(true);
            // Left as an optional because its presence is what makes a press open a window; the
            // text is only that window's title.
            item.opensWindow = entry.optionalString("opensWindow");
            item.quits = entry.optionalBoolean("quits").value_or(false);
            menu.items.push_back(std::move(item));
        }
    }
    return menu;
}

// Only the identifier is required. Everything else falls back to a default, so an entry with just
// an id describes an application that is named after its id and launches without opening a window.
// Whether two entries share an id is checked by the caller, which sees them all.
SimulatedStageInstalled readInstalled(const JsonReader& reader) {
    onlyMembers(reader, {"id", "name", "contentTypes", "actions", "launchLatency", "launchFailure",
                         "menus", "windows", "comesForward", "maximumSize", "icon", "lookupLatency",
                         "windowsInAccessibility", "windowNumbersTold", "minimizedReads",
                         "notificationLatency", "declinesQuit", "refusesForceQuit"});
    SimulatedStageInstalled installed;
    installed.id = reader.member("id").asString();
    // Checked before anything is built from it: installInto puts the identifier into a file path,
    // where "org.example.Editor" becomes "/usr/share/applications/org.example.Editor.desktop".
    if (!isValidApplicationID(installed.id)) {
        throw reader.member("id").dataCorruptedError("Not an application identifier.");
    }
    installed.name = reader.optionalString("name").value_or(installed.id);
    if (auto types = reader.optionalMember("contentTypes")) {
        installed.contentTypes = readStrings(*types);
    }
    if (auto actions = reader.optionalArray("actions")) {
        for (const auto& entry : *actions) {
            onlyMembers(entry, {"id", "name"});
            installed.actions.emplace_back(entry.member("id").asString(),
                                           entry.member("name").asString());
        }
    }
    if (auto latency = reader.optionalMember("launchLatency")) {
        const double seconds = latency->asDouble();
        // The range is checked while the value is still a floating-point number. Converting first
        // would be wrong for huge or non-finite input, since such a value has no defined result in
        // an integer tick count.
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
            throw latency->dataCorruptedError("A latency is from 0 to 3600 seconds.");
        }
        installed.launchLatency =
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    }
    installed.launchFailure = reader.optionalString("launchFailure");
    if (auto menus = reader.optionalArray("menus")) {
        for (const auto& menu : *menus) {
            installed.menus.push_back(readMenu(menu));
        }
    }
    // These are only titles. Each launch opens one window per title, in this order.
    if (auto windows = reader.optionalMember("windows")) {
        installed.windows = readStrings(*windows);
    }
    installed.comesForward = reader.optionalBoolean("comesForward").value_or(false);
    if (auto maximum = reader.optionalMember("maximumSize")) {
        const auto values = maximum->asArray();
        if (values.size() != 2) {
            throw maximum->dataCorruptedError("A maximum size is two numbers: width, height.");
        }
        const Size size{values[0].asDouble(), values[1].asDouble()};
        // Stricter than a frame, which may have a zero side: each opened window is shrunk to this
        // size, so zero would leave it nothing to show.
        if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0 ||
            size.height <= 0) {
            throw maximum->dataCorruptedError("A maximum size is positive and finite.");
        }
        installed.windowMaximumSize = size;
    }
    installed.icon = reader.optionalString("icon");
    // An empty name would count as a relative path in readFile and be joined to the stage's
    // folder, so the icon would name the folder itself.
    if (installed.icon && installed.icon->empty()) {
        throw reader.member("icon").dataCorruptedError("An icon names a file.");
    }
    if (auto latency = reader.optionalMember("lookupLatency")) {
        const double seconds = latency->asDouble();
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 10) {
            throw latency->dataCorruptedError("A lookup latency is from 0 to 10 seconds.");
        }
        installed.lookupLatency =
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    }
    // This and windowNumbersTold default to true, unlike the other switches here, so that leaving
    // a member out gives an application without the staged peculiarity.
    installed.windowsInAccessibility =
        reader.optionalBoolean("windowsInAccessibility").value_or(true);
    installed.windowNumbersTold = reader.optionalBoolean("windowNumbersTold").value_or(true);
    if (auto reads = reader.optionalMember("minimizedReads")) {
        installed.minimizedReads =
            readWord<SimulatedStageReads>(*reads, {{"readable", SimulatedStageReads::readable},
                                                   {"unreadable", SimulatedStageReads::unreadable},
                                                   {"slow", SimulatedStageReads::slow}});
    }
    if (auto latency = reader.optionalMember("notificationLatency")) {
        const double seconds = latency->asDouble();
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 10) {
            throw latency->dataCorruptedError("A notification latency is from 0 to 10 seconds.");
        }
        installed.notificationLatency =
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    }
    installed.declinesQuit = reader.optionalBoolean("declinesQuit").value_or(false);
    installed.refusesForceQuit = reader.optionalBoolean("refusesForceQuit").value_or(false);
    return installed;
}

// From the first minimize of one of the instance's windows on, every read through its elements
// fails as staged; the minimize's notification still reaches every observer, and a window's
// number is still told. The observation lasts while the answer is kept.
std::shared_ptr<Disposable> failReadsOnceMinimized(SimulatedDesktop& desktop, std::int32_t pid,
                                                   SimulatedStageReads reads) {
    // Null tells the caller that there is no observation to keep.
    if (reads == SimulatedStageReads::readable) {
        return nullptr;
    }
    // The handler holds the desktop weakly, so that keeping the observation does not by itself
    // keep the desktop alive.
    const std::weak_ptr<SimulatedDesktop> weak = desktop.weakSelf();
    return desktop.observeNotifications(
        pid, {std::string(accessibility_names::windowMiniaturized)},
        [weak, pid, reads](const AccessibilityElement&, std::string_view) {
            const auto held = weak.lock();
            // The desktop may be gone or the application ended by the time the notification
            // arrives; then there is nothing left to change.
            if (!held || !held->runningApplication(pid)) {
                return;
            }
            // Both settings belong to the pid, so every window of the instance is affected, not
            // just the minimized one. Nothing here sets them back: restoring the window leaves the
            // reads failing or slow, and a second minimize sets the same value again.
            if (reads == SimulatedStageReads::unreadable) {
                held->setAccessibilityReadable(pid, false);
            } else {
                held->setAccessibilityLatency(pid, SimulatedDesktopStage::slowReadLatency);
            }
        });
}

// A path inside its folder: relative, and never through "..".
bool staysInside(const std::string& path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        return false;
    }
    // Compares whole path components, so a file called "..notes" passes while "a/../b" is refused,
    // although it would end up inside the folder.
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Documents keep their staged order and their repeats, because bookmarkText takes the order as
// most recent first and counts a repeat as another use.
SimulatedStageRecents readRecents(const JsonReader& reader) {
    onlyMembers(reader, {"store", "documents"});
    SimulatedStageRecents recents;
    if (auto store = reader.optionalMember("store")) {
        recents.store =
            readWord<SimulatedStageStore>(*store, {{"present", SimulatedStageStore::present},
                                                   {"absent", SimulatedStageStore::absent},
                                                   {"unreadable", SimulatedStageStore::unreadable},
                                                   {"malformed", SimulatedStageStore::malformed}});
    }
    if (auto documents = reader.optionalArray("documents")) {
        for (const auto& entry : *documents) {
            onlyMembers(entry, {"path", "application", "missing"});
            SimulatedStageRecentDocument document;
            document.path = entry.member("path").asString();
            // The path is later joined to the documents folder and may be created there. Joining
            // an absolute path would replace the folder altogether, and ".." would climb out of
            // it.
            if (!staysInside(document.path)) {
                throw entry.member("path").dataCorruptedError(
                    "A recent document lies inside the documents folder.");
            }
            document.application = entry.member("application").asString();
            document.missing = entry.optionalBoolean("missing").value_or(false);
            recents.documents.push_back(std::move(document));
        }
    }
    return recents;
}

// Makes text fit for an XML attribute in double quotes, which is why an apostrophe can stay as it
// is. Each input character is looked at once, so the ampersand that begins a replacement is not
// escaped again. Bytes outside the four cases pass through, which keeps UTF-8 sequences whole.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The application's menu bar: each item's press opens its window or quits the application.
void stageMenus(SimulatedDesktop& desktop, std::int32_t pid,
                const std::vector<SimulatedStageMenu>& menus) {
    const std::weak_ptr<SimulatedDesktop> weak = desktop.weakSelf();
    for (const auto& menu : menus) {
        // Each menu becomes a chain under the application's one bar: a bar item, a menu below it
        // with the same title, then the menu's items.
        const auto bar = desktop.menuBar(pid);
        const auto barItem = desktop.addElement(bar, "AXMenuBarItem", menu.title, {});
        const auto list = desktop.addElement(barItem, "AXMenu", menu.title, {});
        for (const auto& item : menu.items) {
            // A disabled item is still in the tree but offers no press action. Its effect, if it
            // has one, is attached below all the same.
            const auto element = desktop.addElement(
                list, "AXMenuItem", item.title,
                item.enabled ? std::vector<std::string>{"AXPress"} : std::vector<std::string>{});
            if (item.opensWindow || item.quits) {
                // The item is captured by copy, since a press can come long after the vector this
                // loop walks is gone. The desktop is held weakly, as the effect is handed to that
                // same desktop.
                desktop.setPressEffect(element, [weak, pid, item] {
                    const auto held = weak.lock();
                    // An element can be pressed after its application has ended; the press then
                    // does nothing, rather than adding a window to a pid that no longer runs.
                    if (!held || !held->runningApplication(pid)) {
                        return;
                    }
                    // The window comes before the quit, so an item that does both adds its window
                    // while the application still runs. Each press adds a new window: two presses
                    // give two with the same title.
                    if (item.opensWindow) {
                        SimulatedWindowDescription description;
                        description.pid = pid;
                        description.title = *item.opensWindow;
                        held->focusWindow(held->addWindow(description));
                    }
                    if (item.quits) {
                        held->terminateApplication(pid);
                    }
                });
            }
        }
    }
}

// The behaviours beyond its windows a staged application has.
void stageBehaviour(SimulatedDesktop& desktop, const SimulatedStageApplication& application) {
    // applyTo calls this once the application and its windows exist, with the pid already replaced
    // if the application stands for this process.
    const auto pid = application.pid;
    desktop.setDeclinesTermination(pid, application.declinesQuit);
    desktop.setRefusesForceTermination(pid, application.refusesForceQuit);
    desktop.setHidden(pid, application.hidden);
    desktop.setNotificationCount(pid, application.badgeCount);
    // A readable application needs no call and keeps what the desktop gives a new one.
    if (application.accessibility == SimulatedStageReads::unreadable) {
        desktop.setAccessibilityReadable(pid, false);
    } else if (application.accessibility == SimulatedStageReads::slow) {
        desktop.setAccessibilityLatency(pid, SimulatedDesktopStage::slowReadLatency);
    }
    stageMenus(desktop, pid, application.menus);
    for (const auto& document : application.documents) {
        desktop.openDocument(pid, document);
    }
}

// The icon file an installed application names, as its desktop entry names it.
std::optional<ApplicationIcon> stagedIcon(const std::optional<std::string>& path) {
    // There are three results: nothing when no icon is named, the path with empty data when the
    // file cannot be opened, and the path with its bytes otherwise. An unreadable icon therefore
    // does not stop the staging.
    if (!path) {
        return std::nullopt;
    }
    // The entry names the file whether or not it can be read, as a desktop entry does; its
    // pixels come along when they can.
    std::ifstream file(*path, std::ios::binary);
    std::vector<std::uint8_t> data;
    if (file) {
        data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            data.clear();
        }
    }
    return ApplicationIcon{*path, std::move(data)};
}

// A launch answers its pid at once; the instance runs after the latency.
void installInto(SimulatedDesktop& desktop, SimulatedApplicationDirectory& directory,
                 const std::vector<SimulatedStageInstalled>& installed) {
    // A copy keyed by identifier, which the launch handler takes with it, because launches happen
    // after this function has returned and its argument may be gone.
    std::map<std::string, SimulatedStageInstalled> byID;
    for (const auto& application : installed) {
        directory.install(
            application.id,
            // Where a desktop entry of the system's would lie, so its location reads as a file.
            InstalledApplicationEntry{"/usr/share/applications/" + application.id + ".desktop",
                                      application.name, stagedIcon(application.icon)});
        directory.setLookupLatency(application.id, application.lookupLatency);
        std::vector<ApplicationAction> actions;
        for (const auto& [id, name] : application.actions) {
            actions.push_back(ApplicationAction{id, name});
        }
        directory.setActions(application.id, std::move(actions));
        directory.setContentTypes(application.id, application.contentTypes);
        // Set for every application, also those without a staged failure, so the directory is
        // always told one way or the other.
        directory.setLaunchError(application.id, application.launchFailure.value_or(""));
        byID.emplace(application.id, application);
    }
    const std::weak_ptr<SimulatedDesktop> weak = desktop.weakSelf();
    // The directory is given the handler, so a strong pointer to it inside that handler would keep
    // it alive through itself. If no shared pointer owns the directory, this stays empty and the
    // branch for unstaged applications below does nothing.
    const std::weak_ptr<SimulatedApplicationDirectory> weakDirectory = directory.weak_from_this();
    // What the staged instances' behaviours observe, kept as long as the launches can run.
    auto observations = std::make_shared<std::vector<std::shared_ptr<Disposable>>>();
    directory.setLaunchHandler(
        [weak, weakDirectory, byID, observations](const std::string& id, std::int64_t pid) {
            const auto found = byID.find(id);
            // The stage describes no such application, so the name comes from the directory's
            // entry. If the desktop, the directory or the entry is gone, nothing is run.
            if (found == byID.end()) {
                // An application written into the applications folder runs at once, windowless.
                const auto held = weak.lock();
                const auto applications = weakDirectory.lock();
                const auto entry = applications ? applications->lookup(id) : std::nullopt;
                if (held && entry) {
                    const auto number = static_cast<std::int32_t>(pid);
                    held->announceWillLaunch(number, id);
                    held->addApplication(number, id);
                    held->setLocalizedName(number, entry->name);
                }
                return;
            }
            const auto number = static_cast<std::int32_t>(pid);
            const std::string name = found->second.name;
            const auto menus = found->second.menus;
            const std::vector<std::string> windows = found->second.windows;
            const bool forward = found->second.comesForward;
            const auto maximum = found->second.windowMaximumSize;
            const SimulatedStageInstalled behaviour = found->second;
            // Takes everything by value, because with a latency it runs after the handler has
            // returned, when references into the map could no longer be relied on. The shared
            // observation list is the exception: all copies add to the same one.
            const auto run = [weak, id, number, name, menus, windows, forward, maximum, behaviour,
                              observations] {
                if (const auto held = weak.lock()) {
                    // As the live desktop does, the launch is announced before it is reported done.
                    if (!plantedFault("workspace-announces-no-will-launch")) {
                        held->announceWillLaunch(number, id);
                    }
                    // The application is added before the settings that follow, which all address
                    // it by its pid.
                    held->addApplication(number, id);
                    held->setLocalizedName(number, name);
                    held->setDeclinesTermination(number, behaviour.declinesQuit);
                    held->setRefusesForceTermination(number, behaviour.refusesForceQuit);
                    held->setNotificationLatency(number, behaviour.notificationLatency);
                    // Observing starts before any window is added, so the first minimize cannot be
                    // missed. The observation goes into the shared list, as it would end if the
                    // pointer were dropped here.
                    if (auto observation =
                            failReadsOnceMinimized(*held, number, behaviour.minimizedReads)) {
                        observations->push_back(std::move(observation));
                    }
                    stageMenus(*held, number, menus);
                    for (const auto& title : windows) {
                        SimulatedWindowDescription description;
                        description.pid = number;
                        description.title = title;
                        description.inAccessibility = behaviour.windowsInAccessibility;
                        // Zero takes the place of the window's number; otherwise the description
                        // keeps the value it starts with.
                        if (!behaviour.windowNumbersTold) {
                            description.accessibilityNumber = 0;
                        }
                        description.maximumSize = maximum;
                        // The opening size must already respect the maximum. Each side is limited
                        // separately: with a maximum of 500 by 400, a description of 800 by 300
                        // opens at 500 by 300.
                        if (maximum) {
                            description.bounds.size.width =
                                std::min(description.bounds.size.width, maximum->width);
                            description.bounds.size.height =
                                std::min(description.bounds.size.height, maximum->height);
                        }
                        // Each window is focused as it is added, so the last title in the list
                        // ends up with the focus.
                        held->focusWindow(held->addWindow(description));
                    }
                    // Activation waits until the windows exist, so the application comes forward
                    // with them in place.
                    if (forward) {
                        held->activateApplication(number);
                    }
                }
            };
            // Without a latency the instance is already running when the handler returns.
            // Otherwise it runs later on the main executor, as the desktop may be used on the main
            // thread only.
            if (found->second.launchLatency <= Duration::zero()) {
                run();
            } else {
                mainExecutor().schedule(found->second.launchLatency, run);
            }
        });
}

} // namespace

// Gives one bookmark for each distinct pair of path and application, so a document used by two
// applications appears twice. Staged as A, B, A with one application, the result is A at 10:59
// with a count of 2, then B at 10:58 with a count of 1.
std::string
SimulatedStageRecents::bookmarkText(const std::filesystem::path& documentsFolder) const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<xbel version=\"1.0\" "
                       "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                       "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // Most recent first: each document a minute before the one above it. A document used again
    // is one bookmark whose application counts its uses, as the store keeps repeats.
    std::vector<std::pair<const SimulatedStageRecentDocument*, int>> uses;
    for (const auto& document : documents) {
        // A linear search keeps the uses in order of first appearance, which sets their times; a
        // sorted map would lose that order.
        const auto same = std::find_if(uses.begin(), uses.end(), [&](const auto& use) {
            return use.first->path == document.path &&
                   use.first->application == document.application;
        });
        if (same == uses.end()) {
            uses.emplace_back(&document, 1);
        } else {
            ++same->second;
        }
    }
    std::int64_t minute = 59;
    for (const auto& [document, count] : uses) {
        const auto uri =
            fileURIOfPath((documentsFolder / document->path).string()).value_or(document->path);
        // The minute is padded to two digits, so 9 is written as "09" and the time keeps its fixed
        // width.
        const std::string when = "2026-01-01T10:" + std::string(minute < 10 ? "0" : "") +
                                 std::to_string(minute) + ":00Z";
        // Stops at zero rather than going negative. The first bookmark has minute 59 and the
        // sixtieth minute 0; any after that share minute 0, and only their place in the text tells
        // their order.
        minute = std::max<std::int64_t>(0, minute - 1);
        text += "  <bookmark href=\"" + escaped(uri) + "\" added=\"" + when + "\" modified=\"" +
                when + "\" visited=\"" + when + "\">\n    <info><metadata owner=\"" +
                "http://freedesktop.org\"><bookmark:applications><bookmark:application name=\"" +
                escaped(document->application) + "\" exec=\"" + escaped(document->application) +
                " %u\" modified=\"" + when + "\" count=\"" + std::to_string(count) +
                "\"/></bookmark:applications></metadata></info>\n  </bookmark>\n";
    }
    return text + "</xbel>\n";
}

// Puts the store into the staged state, replacing what an earlier seeding left, and then creates
// the documents. Those are created whatever the state, so an absent or malformed store can still
// have its files on disk.
void SimulatedStageRecents::seed(const std::filesystem::path& storeFile,
                                 const std::filesystem::path& documentsFolder) const {
    std::filesystem::create_directories(storeFile.parent_path());
    switch (store) {
    case SimulatedStageStore::present:
        writeFileAtomically(storeFile, bookmarkText(documentsFolder));
        break;
    case SimulatedStageStore::absent:
        // Removing a file that does not exist is no error, so this also works on a fresh folder.
        std::filesystem::remove(storeFile);
        break;
    case SimulatedStageStore::unreadable:
        // A directory in the store's place cannot be read as a file, whatever rights the user has.
        // The old store goes first, because a directory cannot be created over a file.
        std::filesystem::remove(storeFile);
        std::filesystem::create_directory(storeFile);
        break;
    case SimulatedStageStore::malformed:
        // The text ends inside a tag, before the attribute has a value, so it is not well-formed
        // XML.
        writeFileAtomically(storeFile, std::string("<xbel version=\"1.0\"><bookmark href="));
        break;
    }
    for (const auto& document : documents) {
        const auto path = documentsFolder / document.path;
        // A missing document is still listed in the store, but no file is made for it; one that
        // already exists is not deleted. Existing files keep their content, and new ones are
        // empty.
        if (!document.missing && !std::filesystem::exists(path)) {
            std::filesystem::create_directories(path.parent_path());
            writeFileAtomically(path, std::string());
        }
    }
}

// Builds the whole stage or throws; no desktop is touched until applyTo. The order matters: the
// desktop count is read before the current desktop and the windows that refer to it, and the
// applications before the frontmost pid, which must be one of theirs.
SimulatedDesktopStage SimulatedDesktopStage::read(std::span<const std::uint8_t> bytes) {
    const auto document = JsonReader::parse(bytes);
    const JsonReader reader(document);
    onlyMembers(reader, {"desktops", "currentDesktop", "applications", "frontmost", "installed",
                         "recents", "activationMovesToWindowDesktop", "displaysAsleep",
                         "refusesKeyFocus", "ownActivationKeepsFrontmost", "menuBarsReadable"});
    SimulatedDesktopStage stage;
    if (auto desktops = reader.optionalMember("desktops")) {
        stage.desktops = desktops->asInt64();
        if (stage.desktops < 0 || stage.desktops > maximumDesktops) {
            throw desktops->dataCorruptedError("From 0 to 64 desktops.");
        }
    }
    if (auto current = reader.optionalMember("currentDesktop")) {
        stage.currentDesktop = desktopIndex(*current, stage.desktops);
    }
    // Used twice: to refuse a pid staged again, and at the end to check that the frontmost
    // application exists.
    std::set<std::int32_t> pids;
    if (auto applications = reader.optionalArray("applications")) {
        for (const auto& entry : *applications) {
            onlyMembers(entry, {"pid", "bundleID", "name", "responding", "windows", "declinesQuit",
                                "refusesForceQuit", "hidden", "accessibility", "menus", "documents",
                                "badgeCount", "ownProcess"});
            SimulatedStageApplication application;
            application.pid = readPid(entry.member("pid"));
            if (!pids.insert(application.pid).second) {
                throw entry.member("pid").dataCorruptedError("The pid is staged twice.");
            }
            application.bundleID = entry.optionalString("bundleID");
            application.name = entry.optionalString("name");
            application.responding = entry.optionalBoolean("responding").value_or(true);
            if (auto windows = entry.optionalArray("windows")) {
                for (const auto& window : *windows) {
                    application.windows.push_back(readWindow(window, stage.desktops));
                }
            }
            application.declinesQuit = entry.optionalBoolean("declinesQuit").value_or(false);
            application.refusesForceQuit =
                entry.optionalBoolean("refusesForceQuit").value_or(false);
            application.hidden = entry.optionalBoolean("hidden").value_or(false);
            application.badgeCount = entry.optionalInt64("badgeCount").value_or(0);
            application.ownProcess = entry.optionalBoolean("ownProcess").value_or(false);
            if (auto reads = entry.optionalMember("accessibility")) {
                application.accessibility = readWord<SimulatedStageReads>(
                    *reads, {{"readable", SimulatedStageReads::readable},
                             {"unreadable", SimulatedStageReads::unreadable},
                             {"slow", SimulatedStageReads::slow}});
            }
            if (auto menus = entry.optionalArray("menus")) {
                for (const auto& menu : *menus) {
                    application.menus.push_back(readMenu(menu));
                }
            }
            if (auto documents = entry.optionalArray("documents")) {
                for (const auto& document : *documents) {
                    const auto path = document.asString();
                    // Open documents are given by absolute path, unlike recent documents, which
                    // are relative to their folder.
                    if (path.empty() || path.front() != '/') {
                        throw document.dataCorruptedError("A document's path is absolute.");
                    }
                    application.documents.push_back(path);
                }
            }
            stage.applications.push_back(std::move(application));
        }
    }
    std::set<std::string> ids;
    if (auto installed = reader.optionalArray("installed")) {
        for (const auto& entry : *installed) {
            stage.installed.push_back(readInstalled(entry));
            // Checked after the entry is added, which does no harm: the exception discards the
            // unfinished stage.
            if (!ids.insert(stage.installed.back().id).second) {
                throw entry.member("id").dataCorruptedError("The application is installed twice.");
            }
        }
    }
    if (auto recents = reader.optionalMember("recents")) {
        stage.recents = readRecents(*recents);
    }
    stage.activationMovesToWindowDesktop =
        reader.optionalBoolean("activationMovesToWindowDesktop").value_or(false);
    stage.displaysAsleep = reader.optionalBoolean("displaysAsleep").value_or(false);
    stage.refusesKeyFocus = reader.optionalBoolean("refusesKeyFocus").value_or(false);
    stage.ownActivationKeepsFrontmost =
        reader.optionalBoolean("ownActivationKeepsFrontmost").value_or(false);
    stage.menuBarsReadable = reader.optionalBoolean("menuBarsReadable").value_or(false);
    if (auto frontmost = reader.optionalMember("frontmost")) {
        stage.frontmost = readPid(*frontmost);
        // The pid is compared as staged. An application marked ownProcess is therefore named here
        // by its staged pid too, and applyTo translates it.
        if (!pids.contains(*stage.frontmost)) {
            throw frontmost->dataCorruptedError("No staged application has that pid.");
        }
    }
    return stage;
}

// Adds to read what only a file can give: a folder for relative icon paths to start from. In
// "/data/stages/a.json", the icon "../icons/x.png" becomes "/data/icons/x.png". Absolute paths
// stay as they are, and a stage read from bytes keeps its paths as written.
SimulatedDesktopStage SimulatedDesktopStage::readFile(const std::filesystem::path& file) {
    const auto bytes = readRegularFile(file, maximumFileBytes, SymbolicLinks::follow);
    // No bytes is reported as a missing file, with the path in the message, so callers get an
    // exception and not an empty stage.
    if (!bytes) {
        throw std::system_error(ENOENT, std::generic_category(), file.string());
    }
    auto stage = read(*bytes);
    for (auto& installed : stage.installed) {
        if (installed.icon && std::filesystem::path(*installed.icon).is_relative()) {
            installed.icon = (file.parent_path() / *installed.icon).lexically_normal().string();
        }
    }
    return stage;
}

// Builds up in order of dependence: Spaces first, then applications with their windows, then the
// desktop-wide switches, the installed applications, and the frontmost one last. Desktops are only
// ever added, so the stage's positions refer to those made here and not to any Space the desktop
// had before.
void SimulatedDesktopStage::applyTo(SimulatedDesktop& desktop,
                                    SimulatedApplicationDirectory* directory) const {
    // Translates a staged position into the number the desktop gave that Space: desktop 2 is found
    // at index 1.
    std::vector<std::int64_t> numbers;
    for (std::int64_t index = 0; index < desktops; ++index) {
        numbers.push_back(desktop.addDesktopSpace());
    }
    if (currentDesktop) {
        desktop.setCurrentSpace(numbers[static_cast<std::size_t>(*currentDesktop - 1)]);
    }
    // A copy, because it may have to follow an application to another pid while the stage itself
    // stays unchanged.
    auto frontmostPID = frontmost;
    for (auto application : applications) {
        if (application.ownProcess) {
            const auto own = static_cast<std::int32_t>(getpid());
            // Compared before the pid is replaced, since the frontmost pid is still the staged
            // one. With 500 staged for both and a process running as 4321, both become 4321; the
            // other way round, the match would be lost.
            if (frontmostPID == application.pid) {
                frontmostPID = own;
            }
            application.pid = own;
        }
        desktop.addApplication(application.pid, application.bundleID);
        desktop.setLocalizedName(application.pid, application.name);
        desktop.setResponding(application.pid, application.responding);
        for (const auto& window : application.windows) {
            SimulatedWindowDescription description;
            description.pid = application.pid;
            description.title = window.title;
            if (window.frame) {
                description.bounds = *window.frame;
            }
            description.absentFromListReads = window.absentFromListReads;
            // A window that lists no desktops is added with no Spaces named.
            for (const auto index : window.desktops) {
                description.spaces.push_back(numbers[static_cast<std::size_t>(index - 1)]);
            }
            const auto number = desktop.addWindow(description);
            // State is set after the window is added, as both calls need the number it was given.
            // If several windows are marked focused, each gets the call in turn and the last one
            // comes latest.
            if (window.minimized) {
                desktop.setMinimized(number, true);
            }
            if (window.focused) {
                desktop.focusWindow(number);
            }
        }
        stageBehaviour(desktop, application);
    }
    desktop.setActivationMovesToWindowDesktop(activationMovesToWindowDesktop);
    desktop.setDisplaysAsleep(displaysAsleep);
    desktop.setRefusesKeyFocus(refusesKeyFocus);
    desktop.setOwnActivationKeepsFrontmost(ownActivationKeepsFrontmost);
    // Without a directory the installed applications are left out, and everything else is staged
    // as usual.
    if (directory) {
        installInto(desktop, *directory, installed);
        // An application found only in this folder is not in the launch handler's map, so
        // launching it takes the windowless branch there.
        directory->learnEntriesIn((dataHomeDirectory() / "applications").string());
    }
    // Comes last, so no window focused during staging follows it, and the activation switches set
    // above already apply to it.
    if (frontmostPID) {
        desktop.activateApplication(*frontmostPID);
    }
}

} // namespace vorlane::platform
