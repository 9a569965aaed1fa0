// The bar program while its applications folder takes a burst of desktop entries, on a real X
// server with a window manager (scripts/with-x11-desktop): for seconds on end the test writes,
// renames and deletes entries there as fast as it can, as a package manager unpacking many
// applications does. All the while a right click on the bar opens its menu, and once the burst is
// over the bar falls idle. The menu is heard as the server maps it, and each wait has its bound.
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::ChildProcess;

const std::string program = VORLANE_PROGRAM_PATH;

// How long a right click may go unanswered before the bar counts as held: the bar answers in a
// fraction of a second, a held one not for minutes.
constexpr auto menuLimit = 15s;
// How long after the burst the bar may stay busy before it counts as never settling.
constexpr auto settleLimit = 60s;

bool xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(std::move(arguments));
    return process.waitForExit(20s) == 0;
}

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The bar's largest window on the screen (its panel), waiting within a time limit for one.
std::optional<Area> panelOf(const ChildProcess& bar) {
    const auto deadline = Clock::now() + 60s;
    while (Clock::now() < deadline) {
        ChildProcess search({"timeout", "30", "xdotool", "search", "--sync", "--all",
                             "--onlyvisible", "--pid", std::to_string(bar.pid()), "--classname",
                             "^Vorlane$"});
        std::vector<std::string> windows;
        while (const auto line = search.readLine(40s)) {
            windows.push_back(*line);
        }
        (void)search.waitForExit(5s);
        std::optional<Area> largest;
        for (const auto& window : windows) {
            ChildProcess shown({"xdotool", "getwindowgeometry", "--shell", window});
            Area area;
            while (const auto line = shown.readLine(10s)) {
                const auto equals = line->find('=');
                if (equals == std::string::npos) {
                    continue;
                }
                const auto key = line->substr(0, equals);
                const int value = std::atoi(line->c_str() + equals + 1);
                if (key == "X") {
                    area.x = value;
                } else if (key == "Y") {
                    area.y = value;
                } else if (key == "WIDTH") {
                    area.width = value;
                } else if (key == "HEIGHT") {
                    area.height = value;
                }
            }
            (void)shown.waitForExit(5s);
            if (!largest || area.width * area.height > largest->width * largest->height) {
                largest = area;
            }
        }
        if (largest && largest->width > 0) {
            return largest;
        }
    }
    return std::nullopt;
}

// The CPU time the process has used so far (user and system), in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long user = 0;
    long system = 0;
    // The fields after the command: state is the first, utime the 12th and stime the 13th.
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index == 12) {
            user = std::atol(field.c_str());
        } else if (index == 13) {
            system = std::atol(field.c_str());
        }
    }
    return user + system;
}

// The X server as the test hears it: which override-redirect windows (menus) get mapped.
class MenuWatch {
public:
    MenuWatch() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~MenuWatch() { xcb_disconnect(connection_); }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    // Right-clicks at the spot, as the pointer does, and waits within the limit for a menu to be
    // mapped; whether one was.
    bool rightClickOpensMenu(int x, int y, std::chrono::milliseconds limit) {
        drop();
        if (!xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "3"})) {
            return false;
        }
        const auto menu = awaitMap(Clock::now() + limit);
        if (menu == XCB_WINDOW_NONE) {
            return false;
        }
        xdotool({"key", "Escape"});
        return true;
    }

private:
    void drop() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            free(event);
        }
    }

    xcb_window_t awaitMap(Clock::time_point deadline) {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const bool menu =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->override_redirect;
                const xcb_window_t window = map->window;
                free(event);
                if (menu) {
                    return window;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection_) != 0) {
                return XCB_WINDOW_NONE;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

// Writes, renames and deletes desktop entries in the folder without pause until stopped: each
// entry written, every second one renamed, and each deleted a few dozen entries later, so the
// folder holds few entries while the notices pile up. Counts the entries written.
class EntryBurst {
public:
    explicit EntryBurst(std::filesystem::path folder)
        : folder_(std::move(folder)), writer_([this] { run(); }) {}
    ~EntryBurst() { stop(); }
    EntryBurst(const EntryBurst&) = delete;
    EntryBurst& operator=(const EntryBurst&) = delete;

    long stop() {
        stopping_ = true;
        if (writer_.joinable()) {
            writer_.join();
        }
        return written_;
    }

private:
    std::filesystem::path nameOf(long index) const {
        return folder_ / ("org.example.Burst" + std::to_string(index) +
                          (index % 2 == 1 ? "-renamed.desktop" : ".desktop"));
    }

    void run() {
        constexpr long kept = 40;
        for (long index = 0; !stopping_; ++index) {
            const auto path = folder_ / ("org.example.Burst" + std::to_string(index) + ".desktop");
            std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=Burst " << index
                                << "\nExec=/bin/true\n";
            if (index % 2 == 1) {
                std::filesystem::rename(path, nameOf(index));
            }
            if (index >= kept) {
                std::filesystem::remove(nameOf(index - kept));
            }
            written_ = index + 1;
        }
        for (long index = std::max(0L, written_ - kept); index < written_; ++index) {
            std::filesystem::remove(nameOf(index));
        }
    }

    std::filesystem::path folder_;
    std::atomic<bool> stopping_ = false;
    std::atomic<long> written_ = 0;
    std::thread writer_;
};

class EntryBurstX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        scratch.holdTheUsersFolders();
        std::filesystem::create_directories(applications());
        ::unsetenv("VORLANE_DEBUG");
    }

    std::filesystem::path applications() const {
        return scratch.path() / "XDG_DATA_HOME" / "applications";
    }

    test_support::ScratchFolder scratch{"vorlane-entry-burst-x11"};
};

TEST_F(EntryBurstX11, TheBarAnswersARightClickDuringABurstOfEntriesAndFallsIdleAfterIt) {
    MenuWatch server;
    ASSERT_TRUE(server.connected());
    ChildProcess bar({program});
    const auto panel = panelOf(bar);
    ASSERT_TRUE(panel) << "the bar showed no panel";
    const int x = panel->x + panel->width / 2;
    const int y = panel->y + panel->height / 2;
    ASSERT_TRUE(server.rightClickOpensMenu(x, y, menuLimit)) << "no menu before the burst";

    std::vector<std::string> unanswered;
    long written = 0;
    {
        EntryBurst burst(applications());
        const auto end = Clock::now() + 6s;
        for (int click = 1; Clock::now() < end; ++click) {
            std::this_thread::sleep_for(1s);
            if (!server.rightClickOpensMenu(x, y, menuLimit)) {
                unanswered.push_back(std::to_string(click));
                break;
            }
        }
        written = burst.stop();
    }
    ASSERT_GT(written, 1000) << "the burst wrote too little to count as one";
    EXPECT_TRUE(unanswered.empty())
        << "right click " << unanswered.front() << " during the burst (" << written
        << " entries) opened no menu within " << menuLimit.count() << " s";

    // Idle: a whole second in which the bar used less than a tenth of it.
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const auto deadline = Clock::now() + settleLimit;
    bool idle = false;
    long used = 0;
    while (!idle && Clock::now() < deadline) {
        const long before = cpuTicks(bar.pid());
        std::this_thread::sleep_for(1s);
        used = cpuTicks(bar.pid()) - before;
        idle = before >= 0 && used * 10 < ticksPerSecond;
    }
    EXPECT_TRUE(idle) << "the bar was still busy " << settleLimit.count()
                      << " s after the burst ended (" << written << " entries): its last second"
                      << " took " << used << " of " << ticksPerSecond << " ticks";
    EXPECT_TRUE(server.rightClickOpensMenu(x, y, menuLimit)) << "no menu after the burst";

    ASSERT_EQ(::kill(bar.pid(), SIGTERM), 0);
    EXPECT_EQ(bar.waitForExit(60s), 0);
}

} // namespace
} // namespace vorlane
