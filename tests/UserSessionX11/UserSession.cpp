// A user's session with the bar program, driven from outside as a user drives it: on a private X
// server (scripts/with-x11-desktop) it starts the bar, a terminal, a GTK program and the fixture
// applications, then opens item menus and walks their rows, rests the pointer along the bar,
// moves along it with keyboard access, opens the settings window, searches it for a command's
// shortcut, records Ctrl-Alt-O for it and opens the window again with those keys, steps through
// three terminals with "Next window in the group" and "Previous window in the group", crowds the
// bar to thirty items, drags an item along it, switches desktops and steps the wheel over the
// empty bar from an empty desktop. Then, with the crowd gone and the bar started again with its
// accessibility bridge on, it drags the last application's item to the front, and quits and
// starts the bar three times (once with the programs left open, twice with them ended and
// started again one at a time, in two other orders): each time the applications stand in the
// order the drag left, as a screen reader reads them (an assistive client over the accessibility
// bus, the items ordered by where it says they stand on the screen). After every step the bar
// must answer a _NET_WM_PING on its panel within a second (the toolkit answers it on the main
// thread, so the answer is a round trip through the bar's main loop) and its panel must still be
// drawn (more than one color); the steps that change what the panel shows wait for its pixels to
// change. Each step prints its name and time; the first that fails is named and the program
// exits 1.
//
//   UserSessionX11 BAR-PROGRAM TEST-CLIENT FIXTURE-PROGRAMS-FOLDER ASSISTIVE-CLIENT
#include "tests/PlatformX11/ChildProcess.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vorlane::test_support::ChildProcess;
using vorlane::test_support::runToEnd;

// How long the bar may take to answer a ping: a main loop that takes longer is stalled.
constexpr auto answerLimit = 1000ms;
// How long a step waits for what it did to show (a menu, a window, a redrawn panel).
constexpr auto outcomeLimit = 15s;
constexpr std::size_t crowdedItems = 30;
constexpr std::string_view settingsTitle = "Vorlane Settings";

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int midX() const { return x + width / 2; }
    int midY() const { return y + height / 2; }
};

// The X server as the session reads it: windows, their properties and pixels, and pings.
class Server {
public:
    Server() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::cerr << "user session: no X server (run through scripts/with-x11-desktop)\n";
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // The answer to a ping is sent to the root window for the window manager: the toolkit
        // sends it to the root's structure listeners, other programs to its substructure's.
        const std::uint32_t mask =
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        for (const char* name :
             {"WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE",
              "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_CURRENT_DESKTOP",
              "_NET_WM_NAME", "UTF8_STRING", "_NET_ACTIVE_WINDOW"}) {
            atoms_[name] = intern(name);
        }
    }
    ~Server() { xcb_disconnect(connection_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    xcb_atom_t atom(const std::string& name) const { return atoms_.at(name); }

    // Every window below the root, outermost first.
    std::vector<xcb_window_t> allWindows() {
        std::vector<xcb_window_t> found;
        std::vector<xcb_window_t> pending{root_};
        while (!pending.empty()) {
            const xcb_window_t parent = pending.back();
            pending.pop_back();
            auto* reply =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
            if (!reply) {
                continue;
            }
            const auto* children = xcb_query_tree_children(reply);
            for (int i = 0; i < xcb_query_tree_children_length(reply); ++i) {
                found.push_back(children[i]);
                pending.push_back(children[i]);
            }
            std::free(reply);
        }
        return found;
    }

    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property) {
        std::vector<std::uint32_t> values;
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 64),
            nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::string text(xcb_window_t window, xcb_atom_t property) {
        std::string value;
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1024),
            nullptr);
        if (reply && reply->format == 8) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return value;
    }

    bool viewable(xcb_window_t window) {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    // Whether the window manager leaves the window alone: the toolkit's menus are such windows.
    bool overrideRedirect(xcb_window_t window) {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool alone = reply && reply->override_redirect != 0;
        std::free(reply);
        return alone;
    }

    std::optional<Rect> frame(xcb_window_t window) {
        auto* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry) {
            return std::nullopt;
        }
        auto* placed = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        std::optional<Rect> result;
        if (placed) {
            result = Rect{placed->dst_x, placed->dst_y, geometry->width, geometry->height};
        }
        std::free(placed);
        std::free(geometry);
        return result;
    }

    // The window's pixels as the server holds them (32 bits a pixel), none when it cannot say.
    std::optional<std::vector<std::uint32_t>> pixels(xcb_window_t window, const Rect& size) {
        auto* reply =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              static_cast<std::uint16_t>(size.width),
                                              static_cast<std::uint16_t>(size.height), ~0u),
                                nullptr);
        if (!reply) {
            return std::nullopt;
        }
        std::optional<std::vector<std::uint32_t>> result;
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply));
        if (length == static_cast<std::size_t>(size.width) * size.height * 4) {
            const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
            result.emplace(data, data + length / 4);
        }
        std::free(reply);
        return result;
    }

    std::optional<std::uint32_t> activeWindow() {
        const auto values = cardinals(root_, atom("_NET_ACTIVE_WINDOW"));
        return values.empty() || values.front() == 0 ? std::nullopt : std::optional(values.front());
    }

    // The shown windows whose title is `title`.
    std::vector<xcb_window_t> windowsTitled(const std::string& title) {
        std::vector<xcb_window_t> found;
        for (const auto window : allWindows()) {
            if (viewable(window) && (text(window, atom("_NET_WM_NAME")) == title ||
                                     text(window, XCB_ATOM_WM_NAME) == title)) {
                found.push_back(window);
            }
        }
        return found;
    }

    std::optional<std::uint32_t> currentDesktop() {
        const auto values = cardinals(root_, atom("_NET_CURRENT_DESKTOP"));
        return values.empty() ? std::nullopt : std::optional(values.front());
    }

    // Sends the window manager's ping to `window` and waits for the owner's answer on the root:
    // how long it took, none past the limit.
    std::optional<std::chrono::milliseconds> ping(xcb_window_t window,
                                                  std::chrono::milliseconds limit) {
        const std::uint32_t stamp = 0x5e550000u + ++pings_;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("_NET_WM_PING");
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        const auto sent = Clock::now();
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        const auto deadline = sent + limit;
        for (;;) {
            while (auto* event = xcb_poll_for_event(connection_)) {
                const bool answer =
                    (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                    reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] ==
                        atom("_NET_WM_PING") &&
                    reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[1] == stamp;
                std::free(event);
                if (answer) {
                    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                 sent);
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection_)) {
                return std::nullopt;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_atom_t intern(const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::map<std::string, xcb_atom_t> atoms_;
    std::uint32_t pings_ = 0;
};

// A picture of the panel and where the bar's items stand in it, read from its pixels: the
// panel's floor is its commonest colour, and an item is a run of columns that differ from it in
// the panel's middle band.
struct PanelShot {
    Rect frame;
    std::vector<std::uint32_t> pixels;

    std::size_t colours() const {
        return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
    }

    std::vector<Rect> items() const {
        std::map<std::uint32_t, std::size_t> counts;
        for (const auto pixel : pixels) {
            ++counts[pixel & 0xffffff];
        }
        const auto floor =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        const auto differs = [floor](std::uint32_t pixel) {
            int distance = 0;
            for (int shift : {0, 8, 16}) {
                distance = std::max(distance, std::abs(static_cast<int>((pixel >> shift) & 0xff) -
                                                       static_cast<int>((floor >> shift) & 0xff)));
            }
            return distance > 40;
        };
        const int top = frame.height / 4;
        const int bottom = frame.height * 3 / 4;
        std::vector<bool> marked(static_cast<std::size_t>(frame.width), false);
        for (int x = 0; x < frame.width; ++x) {
            int count = 0;
            for (int y = top; y < bottom; ++y) {
                count += differs(pixels[static_cast<std::size_t>(y * frame.width + x)]) ? 1 : 0;
            }
            marked[static_cast<std::size_t>(x)] = count * 10 >= (bottom - top);
        }
        // The rounded corners show what lies behind the panel: runs that touch its ends are
        // left out, and a run narrower than a small icon is a separator or a mark.
        std::vector<Rect> found;
        int start = -1;
        for (int x = 0; x <= frame.width; ++x) {
            const bool on = x < frame.width && marked[static_cast<std::size_t>(x)];
            if (on && start < 0) {
                start = x;
            } else if (!on && start >= 0) {
                if (start > 0 && x < frame.width && x - start >= 8) {
                    found.push_back(Rect{frame.x + start, frame.y, x - start, frame.height});
                }
                start = -1;
            }
        }
        return found;
    }
};

// The bar program, started with a debug log of its own, and what the session reads of it.
class Bar {
public:
    Bar(Server& server, const std::string& program, const std::filesystem::path& log)
        : server_(server), log_(log),
          process_({"sh", "-c", "exec \"$0\" 2>>\"$1\"", program, log.string()}) {}

    pid_t pid() const { return process_.pid(); }
    ChildProcess& process() { return process_; }

    std::vector<xcb_window_t> windows(const std::function<bool(xcb_window_t)>& accepts) {
        std::vector<xcb_window_t> found;
        for (const auto window : server_.allWindows()) {
            const auto pids = server_.cardinals(window, server_.atom("_NET_WM_PID"));
            if (pids.size() == 1 && static_cast<pid_t>(pids.front()) == pid() &&
                server_.viewable(window) && accepts(window)) {
                found.push_back(window);
            }
        }
        return found;
    }

    std::vector<xcb_window_t> windowsOfType(const std::set<std::string>& types) {
        return windows([&](xcb_window_t window) {
            const auto declared = server_.cardinals(window, server_.atom("_NET_WM_WINDOW_TYPE"));
            if (declared.empty()) {
                return false;
            }
            return std::any_of(types.begin(), types.end(), [&](const std::string& type) {
                return declared.front() == server_.atom(type);
            });
        });
    }

    std::optional<xcb_window_t> panel() {
        const auto found = windowsOfType({"_NET_WM_WINDOW_TYPE_DOCK"});
        if (found.size() != 1) {
            return std::nullopt;
        }
        return found.front();
    }

    // The bar's menus: the only windows of its own that it shows past the window manager.
    std::vector<xcb_window_t> menus() {
        return windows([this](xcb_window_t window) { return server_.overrideRedirect(window); });
    }

    // The bar's settings windows, told by their title among its normal windows.
    std::vector<xcb_window_t> settingsWindows() {
        auto found = windowsOfType({"_NET_WM_WINDOW_TYPE_NORMAL"});
        std::erase_if(found, [&](xcb_window_t window) {
            return server_.text(window, server_.atom("_NET_WM_NAME")) != settingsTitle;
        });
        return found;
    }

    // The bar's shown windows that say they are normal ones but are not its settings window: a
    // taskbar or pager lists such a window as one of the program's, a window manager may frame
    // it. Its menus, its panel and its settings window are the only windows it shows here, so
    // every one found is a fault, described with its size and name.
    std::string strayNormalWindows() {
        std::string found;
        for (const auto window : windowsOfType({"_NET_WM_WINDOW_TYPE_NORMAL"})) {
            const auto name = server_.text(window, server_.atom("_NET_WM_NAME"));
            if (name == settingsTitle) {
                continue;
            }
            const auto frame = server_.frame(window);
            found += (found.empty() ? "" : ", ") +
                     (frame ? std::to_string(frame->width) + "x" + std::to_string(frame->height)
                            : std::string("?")) +
                     " \"" + name + "\"" + (server_.overrideRedirect(window) ? " (unmanaged)" : "");
        }
        return found;
    }

    std::optional<PanelShot> shot() {
        const auto window = panel();
        if (!window) {
            return std::nullopt;
        }
        const auto frame = server_.frame(*window);
        if (!frame || frame->width <= 0 || frame->height <= 0) {
            return std::nullopt;
        }
        auto pixels = server_.pixels(*window, *frame);
        if (!pixels) {
            return std::nullopt;
        }
        return PanelShot{*frame, std::move(*pixels)};
    }

    // The most items the debug log has said one pass drew.
    std::size_t itemsRendered() const {
        std::ifstream in(log_);
        std::string line;
        std::size_t most = 0;
        const std::string marker = "refresh rendered ";
        while (std::getline(in, line)) {
            if (const auto at = line.find(marker); at != std::string::npos) {
                most = std::max<std::size_t>(
                    most, std::strtoul(line.c_str() + at + marker.size(), nullptr, 10));
            }
        }
        return most;
    }

    std::string logTail() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::string tail;
        for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) {
            tail += "  | " + lines[i] + "\n";
        }
        return tail;
    }

private:
    Server& server_;
    std::filesystem::path log_;
    ChildProcess process_;
};

// Waits, at most `limit`, for `holds`, asking again after each short pause.
bool waitFor(const std::function<bool()>& holds, std::chrono::milliseconds limit = outcomeLimit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (holds()) {
            return true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        ::poll(nullptr, 0, 50);
    }
}

struct Step {
    std::string name;
    // What the user does and the outcome waited for; empty when it showed, else what did not.
    std::function<std::string()> act;
};

// An item of the bar as the assistive client reads it: its name and where it stands on screen.
struct SpokenItem {
    std::string name;
    Rect frame;
    bool operator==(const SpokenItem& other) const {
        return name == other.name && frame.x == other.frame.x && frame.width == other.frame.width;
    }
};

// The applications whose order the restarts keep, by the names the bar gives their items (the
// three terminals are one item, named after their application), and how each is started.
struct OrderedApplication {
    std::string name;
    std::vector<std::vector<std::string>> commands;
};

class Session {
public:
    Session(std::string barProgram, std::string testClient, std::filesystem::path fixtures,
            std::string assistiveClient)
        : barProgram_(std::move(barProgram)), testClient_(std::move(testClient)),
          fixtures_(std::move(fixtures)), assistiveClient_(std::move(assistiveClient)) {}

    int run() {
        scratch_ = std::filesystem::temp_directory_path() /
                   ("vorlane-user-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            std::filesystem::create_directories(scratch_ / name);
            ::setenv(name, (scratch_ / name).c_str(), 1);
        }
        std::filesystem::permissions(scratch_ / "XDG_RUNTIME_DIR",
                                     std::filesystem::perms::owner_all);
        const int status = runSteps(script());
        end();
        std::filesystem::remove_all(scratch_);
        return status;
    }

private:
    std::vector<Step> script();
    int runSteps(const std::vector<Step>& steps);
    void end();

    // The outcome every step ends with: the bar answers a ping on its panel within the limit.
    std::optional<std::chrono::milliseconds> answers() {
        const auto panel = bar_ ? bar_->panel() : std::nullopt;
        if (!panel) {
            return std::nullopt;
        }
        return server_.ping(*panel, answerLimit);
    }

    // Waits for the panel to show something other than `before`.
    std::string waitForRedraw(const std::optional<PanelShot>& before, const std::string& what) {
        const bool changed = waitFor([&] {
            const auto now = bar_->shot();
            return now && (!before || now->frame.width != before->frame.width ||
                           now->pixels != before->pixels);
        });
        return changed ? "" : "the panel was not drawn anew after " + what;
    }

    void pointerAway() { runToEnd({"xdotool", "mousemove", "640", "40"}); }

    // The items as the panel shows them with the pointer away from it, once two pictures in a
    // row agree (the bar's glides have ended).
    std::vector<Rect> settledItems() {
        pointerAway();
        std::vector<Rect> last;
        std::vector<Rect> now;
        waitFor(
            [&] {
                const auto shot = bar_->shot();
                now = shot ? shot->items() : std::vector<Rect>{};
                const bool same = !now.empty() && now.size() == last.size() &&
                                  std::equal(now.begin(), now.end(), last.begin(),
                                             [](const Rect& a, const Rect& b) {
                                                 return a.x == b.x && a.width == b.width;
                                             });
                last = now;
                return same;
            },
            5s);
        return now;
    }

    ChildProcess& start(std::vector<std::string> command) {
        apps_.push_back(std::make_unique<ChildProcess>(std::move(command)));
        return *apps_.back();
    }

    // Starts the bar, its debug log appended to the session's; with `spoken` its accessibility
    // bridge is on from the start, as a screen reader's user has it, so the assistive client can
    // read it. Waits for its panel.
    std::string startBar(bool spoken) {
        ::setenv("VORLANE_DEBUG", "1", 1);
        if (spoken) {
            ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        }
        bar_ = std::make_unique<Bar>(server_, barProgram_, scratch_ / "bar.log");
        ::unsetenv("VORLANE_DEBUG");
        ::unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ::unsetenv("VORLANE_PLANT_FAULT");
        if (!waitFor([this] { return bar_->shot().has_value(); }, 60s)) {
            return std::string("the bar showed no panel");
        }
        return std::string();
    }

    // Quits the bar as SIGTERM does (the way "Quit Vorlane" does, its state written) and waits
    // for it to end.
    std::string quitBar() {
        ::kill(bar_->pid(), SIGTERM);
        const auto status = bar_->process().waitForExit(30s);
        if (!status) {
            return std::string("the bar did not end on SIGTERM");
        }
        bar_.reset();
        if (*status != 0) {
            return "the bar ended with status " + std::to_string(*status) + " on SIGTERM";
        }
        return std::string();
    }

    // The bar's items on its panel as the assistive client reads them, left to right by where it
    // says they stand; none when the client does not find the bar.
    std::vector<SpokenItem> spokenItems() {
        const auto panel = bar_ ? bar_->panel() : std::nullopt;
        const auto frame = panel ? server_.frame(*panel) : std::nullopt;
        if (!frame) {
            return {};
        }
        ChildProcess client({assistiveClient_, "Vorlane", "--frames"});
        std::vector<SpokenItem> found;
        while (const auto line = client.readLine(5s)) {
            // "depth role|name|x,y,width,height"
            const auto role = line->find(' ');
            const auto name = line->find('|');
            const auto place = line->rfind('|');
            if (role == std::string::npos || name == std::string::npos || place == name ||
                line->compare(role + 1, name - role - 1, "push button") != 0) {
                continue;
            }
            Rect at;
            if (std::sscanf(line->c_str() + place + 1, "%d,%d,%d,%d", &at.x, &at.y, &at.width,
                            &at.height) != 4 ||
                at.midY() < frame->y || at.midY() >= frame->y + frame->height ||
                at.midX() < frame->x || at.midX() >= frame->x + frame->width) {
                continue;
            }
            found.push_back(SpokenItem{line->substr(name + 1, place - name - 1), at});
        }
        (void)client.waitForExit(5s);
        std::stable_sort(found.begin(), found.end(), [](const SpokenItem& a, const SpokenItem& b) {
            return a.frame.x < b.frame.x;
        });
        return found;
    }

    // The spoken items once two readings in a row agree (the bar's glides have ended) and
    // `holds` accepts them; the last reading when that does not come within the limit.
    std::vector<SpokenItem>
    settledSpokenItems(const std::function<bool(const std::vector<SpokenItem>&)>& holds) {
        pointerAway();
        std::vector<SpokenItem> last;
        std::vector<SpokenItem> now;
        waitFor([&] {
            now = spokenItems();
            const bool same = !now.empty() && now == last;
            last = now;
            return same && holds(now);
        });
        return now;
    }

    static std::vector<std::string> namesOf(const std::vector<SpokenItem>& items) {
        std::vector<std::string> names;
        for (const auto& item : items) {
            names.push_back(item.name);
        }
        return names;
    }

    // The names of the ordered applications among `items`, in their order.
    std::vector<std::string> applicationOrder(const std::vector<SpokenItem>& items) const {
        std::vector<std::string> order;
        for (const auto& item : items) {
            if (std::any_of(ordered_.begin(), ordered_.end(),
                            [&](const OrderedApplication& app) { return app.name == item.name; })) {
                order.push_back(item.name);
            }
        }
        return order;
    }

    static std::string listed(const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) {
            text += (text.empty() ? "" : ", ") + name;
        }
        return "[" + text + "]";
    }

    // Waits for the applications to stand in the dragged order, settled.
    std::string expectDraggedOrder(const std::string& when) {
        const auto items = settledSpokenItems([&](const std::vector<SpokenItem>& items) {
            return applicationOrder(items) == draggedOrder_;
        });
        if (applicationOrder(items) != draggedOrder_) {
            return when + " the bar showed the applications as " + listed(applicationOrder(items)) +
                   " instead of the dragged order " + listed(draggedOrder_) +
                   " (its items: " + listed(namesOf(items)) + ")";
        }
        std::cout << "  the screen reader reads " << listed(namesOf(items)) << std::endl;
        return std::string();
    }

    // Quits the bar and every program, starts the bar, then the applications one at a time in
    // `arrivals` (indices into the ordered applications), each waited for on the bar, and waits
    // for the dragged order.
    std::string restartWithArrivals(const std::vector<std::size_t>& arrivals) {
        if (auto problem = quitBar(); !problem.empty()) {
            return problem;
        }
        apps_.clear();
        if (auto problem = startBar(true); !problem.empty()) {
            return problem;
        }
        for (const auto index : arrivals) {
            const auto& app = ordered_[index];
            for (const auto& command : app.commands) {
                start(command);
            }
            const auto items = settledSpokenItems([&](const std::vector<SpokenItem>& items) {
                return std::any_of(items.begin(), items.end(),
                                   [&](const SpokenItem& item) { return item.name == app.name; });
            });
            if (std::none_of(items.begin(), items.end(),
                             [&](const SpokenItem& item) { return item.name == app.name; })) {
                return "no item named \"" + app.name + "\" showed after it started, only " +
                       listed(namesOf(items));
            }
        }
        std::string names;
        for (const auto index : arrivals) {
            names += (names.empty() ? "" : ", ") + ordered_[index].name;
        }
        return expectDraggedOrder("after a restart with the applications started as " + names +
                                  ",");
    }

    std::string openWindowAndSeeItem(std::vector<std::string> command, const std::string& what) {
        const auto before = bar_->shot();
        const auto items = before ? before->items().size() : 0;
        start(std::move(command));
        // A new item widens the panel, or at least draws it anew.
        const bool grew = waitFor([&] { return settledItems().size() > items; });
        if (!grew) {
            return "no new item showed on the bar for " + what;
        }
        return "";
    }

    std::string openMenuAndWalkRows(const Rect& item, int rows) {
        runToEnd({"xdotool", "mousemove", std::to_string(item.midX()), std::to_string(item.midY()),
                  "click", "3"});
        std::vector<xcb_window_t> menus;
        if (!waitFor([&] { return !(menus = bar_->menus()).empty(); })) {
            return "no menu opened on a right click at " + std::to_string(item.midX());
        }
        if (const auto stray = bar_->strayNormalWindows(); !stray.empty()) {
            return "with an item's menu open the bar shows normal windows: " + stray;
        }
        for (int i = 0; i < rows; ++i) {
            runToEnd({"xdotool", "key", "Down"});
            if (!answers()) {
                return "the bar did not answer while its menu's row " + std::to_string(i + 1) +
                       " was highlighted";
            }
        }
        runToEnd({"xdotool", "key", "Escape"});
        if (!waitFor([&] { return bar_->menus().empty(); })) {
            return "the menu did not close on Escape";
        }
        return "";
    }

    std::string switchDesktop(std::uint32_t desktop) {
        runToEnd({"wmctrl", "-s", std::to_string(desktop)});
        if (!waitFor([&] { return server_.currentDesktop() == desktop; })) {
            return "the desktop did not switch";
        }
        return "";
    }

    Server server_;
    std::string barProgram_;
    std::string testClient_;
    std::filesystem::path fixtures_;
    std::string assistiveClient_;
    std::filesystem::path scratch_;
    std::vector<ChildProcess*> crowd_;
    std::vector<OrderedApplication> ordered_;
    std::vector<std::string> draggedOrder_;
    std::unique_ptr<Bar> bar_;
    std::vector<std::unique_ptr<ChildProcess>> apps_;
    std::optional<xcb_window_t> settings_;

    // What the settings window shows now, or nothing without one.
    std::optional<std::vector<std::uint32_t>> settingsPicture() {
        if (!settings_) {
            return std::nullopt;
        }
        const auto frame = server_.frame(*settings_);
        return frame ? server_.pixels(*settings_, *frame) : std::nullopt;
    }

    std::string closeSettings() {
        if (!settings_) {
            return std::string("there is no settings window");
        }
        runToEnd({"wmctrl", "-i", "-c", std::to_string(*settings_)});
        if (!waitFor([this] { return bar_->settingsWindows().empty(); })) {
            return std::string("the settings window did not close");
        }
        settings_.reset();
        return std::string();
    }
};

std::vector<Step> Session::script() {
    std::vector<Step> steps;
    steps.push_back({"start the bar", [this] {
                         if (auto problem = startBar(false); !problem.empty()) {
                             return problem;
                         }
                         settledItems();
                         return std::string();
                     }});
    steps.push_back(
        {"open a terminal (xterm)", [this] {
             return openWindowAndSeeItem({"xterm", "-title", "Session terminal"}, "the terminal");
         }});
    steps.push_back({"open a GTK program (gtk3-widget-factory)", [this] {
                         return openWindowAndSeeItem({"gtk3-widget-factory"}, "the GTK program");
                     }});
    for (const char* fixture : {"FixtureEditor", "FixtureViewer", "FixturePlayer"}) {
        steps.push_back({std::string("open the fixture application ") + fixture, [this, fixture] {
                             return openWindowAndSeeItem({(fixtures_ / fixture).string()}, fixture);
                         }});
    }
    // Every item's menu, its rows walked with the arrow keys; the list is read when the step
    // runs, so it holds what the bar shows then.
    for (int index = 0; index < 8; ++index) {
        steps.push_back({"item " + std::to_string(index + 1) + ": open its menu and walk its rows",
                         [this, index] {
                             const auto items = settledItems();
                             if (static_cast<std::size_t>(index) >= items.size()) {
                                 return "the bar shows only " + std::to_string(items.size()) +
                                        " items";
                             }
                             return openMenuAndWalkRows(items[static_cast<std::size_t>(index)], 3);
                         }});
    }
    steps.push_back({"rest the pointer on each item in turn", [this] {
                         const auto items = settledItems();
                         const auto before = bar_->shot();
                         for (const auto& item : items) {
                             runToEnd({"xdotool", "mousemove", std::to_string(item.midX()),
                                       std::to_string(item.midY())});
                             if (!answers()) {
                                 return "the bar did not answer with the pointer on the item at " +
                                        std::to_string(item.midX());
                             }
                         }
                         auto problem = waitForRedraw(before, "the pointer rested on its items");
                         pointerAway();
                         return problem;
                     }});
    steps.push_back({"keyboard access: enter it and move along the bar", [this] {
                         pointerAway();
                         settledItems();
                         const auto before = bar_->shot();
                         runToEnd({"xdotool", "key", "shift+alt+super+space"});
                         auto problem = waitForRedraw(before, "keyboard access began");
                         if (!problem.empty()) {
                             return problem;
                         }
                         for (int i = 0; i < 3; ++i) {
                             const auto shown = bar_->shot();
                             runToEnd({"xdotool", "key", "Right"});
                             problem = waitForRedraw(shown, "Right moved the ring");
                             if (!problem.empty()) {
                                 return problem;
                             }
                         }
                         runToEnd({"xdotool", "key", "Escape"});
                         return std::string();
                     }});
    steps.push_back(
        {"open the settings window from the bar's menu", [this] {
             // The items' places are read as the bar lays them out, which may be
             // a frame ahead of the picture and the input shape it declares with
             // it: a click that found no bar there is made once more on places
             // read again.
             bool opened = false;
             for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
                 if (attempt > 0) {
                     // Whatever the first click opened beneath the bar goes first.
                     runToEnd({"xdotool", "key", "Escape"});
                 }
                 const auto items = settledItems();
                 if (items.size() < 2) {
                     return std::string("the bar shows fewer than two items");
                 }
                 // Between two items lies the bar itself, whose menu has "Settings…".
                 const Rect gap{items[0].x + items[0].width, items[0].y,
                                items[1].x - items[0].x - items[0].width, items[0].height};
                 runToEnd({"xdotool", "mousemove", std::to_string(gap.midX()),
                           std::to_string(gap.midY()), "click", "3"});
                 opened = waitFor([this] { return !bar_->menus().empty(); });
             }
             if (!opened) {
                 return std::string("the bar's menu did not open");
             }
             if (const auto stray = bar_->strayNormalWindows(); !stray.empty()) {
                 return "with the bar's menu open it shows normal windows: " + stray;
             }
             runToEnd({"xdotool", "key", "Down", "Return"});
             std::vector<xcb_window_t> named;
             if (!waitFor([&] { return !(named = bar_->settingsWindows()).empty(); })) {
                 return std::string("no settings window showed");
             }
             // The menu closes as its row is chosen; once it has, the settings
             // window is the bar's one normal window.
             if (!waitFor([this] { return bar_->menus().empty(); })) {
                 return std::string("the bar's menu stayed open");
             }
             if (const auto stray = bar_->strayNormalWindows(); !stray.empty()) {
                 return "beside its settings window the bar shows normal windows: " + stray;
             }
             settings_ = named.front();
             return std::string();
         }});
    steps.push_back(
        {"settings window: search for a shortcut and go to it", [this] {
             if (!settings_) {
                 return std::string("there is no settings window");
             }
             runToEnd({"xdotool", "windowactivate", "--sync", std::to_string(*settings_)});
             const auto before = settingsPicture();
             // The command's name finds its row on the Shortcuts page; going to it puts the
             // keyboard on the row's field.
             runToEnd({"xdotool", "type", "--delay", "20", "Open Settings"});
             runToEnd({"xdotool", "key", "Return"});
             if (!waitFor([&] {
                     const auto now = settingsPicture();
                     return now && now != before;
                 })) {
                 return std::string("the settings window did not show the Shortcuts page");
             }
             if (!server_.ping(*settings_, answerLimit)) {
                 return std::string("the settings window did not answer");
             }
             return std::string();
         }});
    steps.push_back({"settings window: record Ctrl-Alt-O for Open Settings", [this] {
                         if (!settings_) {
                             return std::string("there is no settings window");
                         }
                         auto before = settingsPicture();
                         runToEnd({"xdotool", "key", "space"});
                         if (!waitFor([&] {
                                 const auto now = settingsPicture();
                                 return now && now != before;
                             })) {
                             return std::string("the field did not start recording");
                         }
                         before = settingsPicture();
                         runToEnd({"xdotool", "key", "ctrl+alt+o"});
                         if (!waitFor([&] {
                                 const auto now = settingsPicture();
                                 return now && now != before;
                             })) {
                             return std::string("the field did not show the combination");
                         }
                         return std::string();
                     }});
    steps.push_back({"close the settings window", [this] { return closeSettings(); }});
    steps.push_back({"Ctrl-Alt-O opens the settings window", [this] {
                         runToEnd({"xdotool", "key", "ctrl+alt+o"});
                         std::vector<xcb_window_t> named;
                         if (!waitFor([&] { return !(named = bar_->settingsWindows()).empty(); })) {
                             return std::string("the recorded keys showed no settings window");
                         }
                         settings_ = named.front();
                         return std::string();
                     }});
    steps.push_back({"close the settings window again", [this] { return closeSettings(); }});
    // Three terminals are one application's group: with the second active, the group keys make
    // another of them the active window, and the previous-window keys go back.
    steps.push_back(
        {"three terminals: Next window in the group, then Previous", [this] {
             for (const char* title : {"Session terminal 2", "Session terminal 3"}) {
                 start({"xterm", "-title", title});
             }
             std::vector<xcb_window_t> terminals;
             if (!waitFor([&] {
                     terminals.clear();
                     for (const char* title :
                          {"Session terminal", "Session terminal 2", "Session terminal 3"}) {
                         const auto found = server_.windowsTitled(title);
                         if (found.size() != 1) {
                             return false;
                         }
                         terminals.push_back(found.front());
                     }
                     return true;
                 })) {
                 return std::string("the three terminals did not show");
             }
             runToEnd({"xdotool", "windowactivate", "--sync", std::to_string(terminals[1])});
             if (!waitFor([&] { return server_.activeWindow() == terminals[1]; })) {
                 return std::string("the second terminal did not become active");
             }
             const auto isTerminal = [&](std::optional<std::uint32_t> window) {
                 return window &&
                        std::find(terminals.begin(), terminals.end(), *window) != terminals.end();
             };
             runToEnd({"xdotool", "key", "alt+shift+super+Right"});
             std::optional<std::uint32_t> reached;
             if (!waitFor([&] {
                     reached = server_.activeWindow();
                     return isTerminal(reached) && reached != terminals[1];
                 })) {
                 return std::string("Next window in the group left the second "
                                    "terminal active");
             }
             runToEnd({"xdotool", "key", "alt+shift+super+Left"});
             if (!waitFor([&] { return server_.activeWindow() == terminals[1]; })) {
                 return std::string("Previous window in the group did not go back to "
                                    "the second terminal");
             }
             return std::string();
         }});
    // Crowding: applications of their own, opened one after another as a user opens them (each
    // waited for until the panel has drawn it), until the bar holds thirty items.
    for (int batch = 0; batch < 5; ++batch) {
        steps.push_back({"crowd the bar: " + std::to_string(batch * 5 + 5) + " more applications",
                         [this, batch] {
                             for (int i = batch * 5; i < batch * 5 + 5; ++i) {
                                 const auto name = "crowd" + std::to_string(i);
                                 const auto before = bar_->shot();
                                 auto& client =
                                     start({testClient_, "--title", "Crowd " + std::to_string(i),
                                            "--class", name + ",Crowd" + std::to_string(i)});
                                 crowd_.push_back(&client);
                                 if (!client.readLine(10s)) {
                                     return "the test client " + name + " showed no window";
                                 }
                                 auto problem = waitForRedraw(before, name + " opened");
                                 if (!problem.empty()) {
                                     return problem;
                                 }
                             }
                             return std::string();
                         }});
    }
    steps.push_back({"the bar holds thirty items", [this] {
                         if (!waitFor([this] { return bar_->itemsRendered() >= crowdedItems; })) {
                             return "the bar drew at most " +
                                    std::to_string(bar_->itemsRendered()) + " items";
                         }
                         return std::string();
                     }});
    steps.push_back({"drag an item along the bar", [this] {
                         const auto items = settledItems();
                         if (items.size() < 6) {
                             return std::string("the bar shows fewer than six items");
                         }
                         const auto before = bar_->shot();
                         const Rect from = items[1];
                         const Rect to = items[4];
                         runToEnd({"xdotool", "mousemove", std::to_string(from.midX()),
                                   std::to_string(from.midY()), "mousedown", "1"});
                         // A stride at a time, each answered before the next, as a hand moves.
                         for (int x = from.midX(); x <= to.midX(); x += 4) {
                             runToEnd({"xdotool", "mousemove", std::to_string(x),
                                       std::to_string(from.midY() - 2)});
                             if (!answers()) {
                                 runToEnd({"xdotool", "mouseup", "1"});
                                 return "the bar did not answer during the drag at " +
                                        std::to_string(x);
                             }
                         }
                         runToEnd({"xdotool", "mouseup", "1"});
                         return waitForRedraw(before, "the drag");
                     }});
    for (const std::uint32_t desktop : {1u, 2u, 3u, 0u}) {
        steps.push_back({"switch to desktop " + std::to_string(desktop + 1),
                         [this, desktop] { return switchDesktop(desktop); }});
    }
    // From an empty desktop shown right after another, a wheel step up over the empty bar shows
    // the next desktop: the items of the desktops between the two changed sides meanwhile.
    steps.push_back({"wheel up over the empty bar on desktop 2, shown after desktop 4", [this] {
                         for (const std::uint32_t desktop : {3u, 1u}) {
                             const auto before = bar_->shot();
                             if (auto problem = switchDesktop(desktop); !problem.empty()) {
                                 return problem;
                             }
                             if (auto problem = waitForRedraw(
                                     before, "desktop " + std::to_string(desktop + 1) + " showed");
                                 !problem.empty()) {
                                 return problem;
                             }
                         }
                         const auto items = settledItems();
                         const auto shot = bar_->shot();
                         if (items.empty() || !shot || items.front().x - shot->frame.x < 8) {
                             return std::string("the bar shows no empty room before its items");
                         }
                         const int x = (shot->frame.x + items.front().x) / 2;
                         runToEnd({"xdotool", "mousemove", std::to_string(x),
                                   std::to_string(items.front().midY()), "click", "4"});
                         const bool reached =
                             waitFor([this] { return server_.currentDesktop() == 2; });
                         pointerAway();
                         if (!reached) {
                             return "the wheel step showed desktop " +
                                    std::to_string(server_.currentDesktop().value_or(0) + 1) +
                                    " instead of desktop 3";
                         }
                         return switchDesktop(0);
                     }});
    steps.push_back({"the panel is drawn after the desktop switches", [this] {
                         const auto before = bar_->shot();
                         const auto items = settledItems();
                         if (items.empty()) {
                             return std::string("the panel shows no items");
                         }
                         runToEnd({"xdotool", "mousemove", std::to_string(items.back().midX()),
                                   std::to_string(items.back().midY())});
                         auto problem = waitForRedraw(before, "the pointer rested on an item");
                         pointerAway();
                         return problem;
                     }});
    // The order across restarts, on a bar of a few applications: the crowd ends, and the bar
    // starts again with its accessibility bridge on, so its items are read by name.
    steps.push_back({"end the crowd", [this] {
                         const auto before = bar_->shot();
                         std::erase_if(apps_, [this](const std::unique_ptr<ChildProcess>& app) {
                             return std::find(crowd_.begin(), crowd_.end(), app.get()) !=
                                    crowd_.end();
                         });
                         crowd_.clear();
                         return waitForRedraw(before, "the crowd ended");
                     }});
    steps.push_back(
        {"quit the bar and start it again for a screen reader", [this] {
             ordered_ = {
                 {"XTerm",
                  {{"xterm", "-title", "Session terminal"},
                   {"xterm", "-title", "Session terminal 2"}}},
                 {"gtk3-widget-factory", {{"gtk3-widget-factory"}}},
                 // A window item is named by its window's title.
                 {"Untitled", {{(fixtures_ / "FixtureEditor").string()}}},
                 {"Fixture Viewer", {{(fixtures_ / "FixtureViewer").string()}}},
                 {"Fixture Player", {{(fixtures_ / "FixturePlayer").string()}}},
             };
             if (auto problem = quitBar(); !problem.empty()) {
                 return problem;
             }
             if (auto problem = startBar(true); !problem.empty()) {
                 return problem;
             }
             const auto items = settledSpokenItems([&](const std::vector<SpokenItem>& items) {
                 return applicationOrder(items).size() == ordered_.size();
             });
             if (applicationOrder(items).size() != ordered_.size()) {
                 return "a screen reader finds the items " + listed(namesOf(items)) + " on the bar";
             }
             return std::string();
         }});
    steps.push_back(
        {"drag the last application's item to the front", [this] {
             const auto items = settledSpokenItems([](const auto&) { return true; });
             const auto order = applicationOrder(items);
             if (order.size() != ordered_.size()) {
                 return "a screen reader finds the items " + listed(namesOf(items)) + " on the bar";
             }
             const auto at = [&](const std::string& name) {
                 return *std::find_if(items.begin(), items.end(),
                                      [&](const SpokenItem& item) { return item.name == name; });
             };
             const Rect from = at(order.back()).frame;
             const Rect first = at(order.front()).frame;
             draggedOrder_ = order;
             std::rotate(draggedOrder_.rbegin(), draggedOrder_.rbegin() + 1, draggedOrder_.rend());
             runToEnd({"xdotool", "mousemove", std::to_string(from.midX()),
                       std::to_string(from.midY()), "mousedown", "1"});
             // Leftwards a stride at a time, each answered before the next, to the
             // near edge of the first application's item.
             for (int x = from.midX(); x >= first.x; x -= 6) {
                 runToEnd(
                     {"xdotool", "mousemove", std::to_string(x), std::to_string(from.midY() - 2)});
                 if (!answers()) {
                     runToEnd({"xdotool", "mouseup", "1"});
                     return "the bar did not answer during the drag at " + std::to_string(x);
                 }
             }
             runToEnd({"xdotool", "mousemove", std::to_string(first.x),
                       std::to_string(from.midY() - 2)});
             runToEnd({"xdotool", "mouseup", "1"});
             return expectDraggedOrder("after the drag");
         }});
    steps.push_back({"quit the bar and start it again: the dragged order stays", [this] {
                         if (auto problem = quitBar(); !problem.empty()) {
                             return problem;
                         }
                         if (auto problem = startBar(true); !problem.empty()) {
                             return problem;
                         }
                         return expectDraggedOrder("after a restart with the programs open,");
                     }});
    // The programs end with the bar and come back one at a time: the dragged one last, then
    // first.
    steps.push_back(
        {"quit the bar and the programs, start them again in the order dragged from", [this] {
             std::vector<std::size_t> arrivals;
             for (const auto& name : draggedOrder_) {
                 arrivals.push_back(static_cast<std::size_t>(
                     std::find_if(ordered_.begin(), ordered_.end(),
                                  [&](const OrderedApplication& app) { return app.name == name; }) -
                     ordered_.begin()));
             }
             std::rotate(arrivals.begin(), arrivals.begin() + 1, arrivals.end());
             return restartWithArrivals(arrivals);
         }});
    steps.push_back({"quit the bar and the programs, start them again in reverse", [this] {
                         std::vector<std::size_t> arrivals;
                         for (std::size_t i = ordered_.size(); i-- > 0;) {
                             arrivals.push_back(i);
                         }
                         return restartWithArrivals(arrivals);
                     }});
    return steps;
}

int Session::runSteps(const std::vector<Step>& steps) {
    const auto began = Clock::now();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const auto stepBegan = Clock::now();
        std::cout << "step " << i + 1 << "/" << steps.size() << ": " << step.name << std::endl;
        const std::string problem = step.act();
        const auto answered = answers();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stepBegan);
        if (!answered) {
            std::cout << "user session: FAILED at step \"" << step.name
                      << "\": the bar did not answer within " << answerLimit.count()
                      << " ms (its main loop is stalled)"
                      << (problem.empty() ? "" : "; the step also saw: " + problem) << "\n"
                      << bar_->logTail() << std::flush;
            return 1;
        }
        if (!problem.empty()) {
            std::cout << "user session: FAILED at step \"" << step.name << "\": " << problem << "\n"
                      << bar_->logTail() << std::flush;
            return 1;
        }
        const auto shot = bar_->shot();
        if (!shot || shot->colours() < 2) {
            std::cout << "user session: FAILED at step \"" << step.name
                      << "\": the panel is no longer drawn\n"
                      << std::flush;
            return 1;
        }
        std::cout << "  done in " << took.count() << " ms, answered in " << answered->count()
                  << " ms, " << shot->items().size() << " items on the panel" << std::endl;
    }
    std::cout << "user session: all " << steps.size() << " steps passed in "
              << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count()
              << " s" << std::endl;
    return 0;
}

void Session::end() {
    runToEnd({"xdotool", "mouseup", "1"});
    if (bar_) {
        ::kill(bar_->pid(), SIGTERM);
        if (!bar_->process().waitForExit(15s)) {
            std::cout << "user session: the bar did not end on SIGTERM\n";
        }
    }
    apps_.clear();
    bar_.reset();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: UserSessionX11 BAR-PROGRAM TEST-CLIENT FIXTURE-PROGRAMS-FOLDER "
                     "ASSISTIVE-CLIENT\n";
        return 2;
    }
    // A child that ends while the session writes to its pipe must not end the session.
    ::signal(SIGPIPE, SIG_IGN);
    return Session(argv[1], argv[2], argv[3], argv[4]).run();
}
