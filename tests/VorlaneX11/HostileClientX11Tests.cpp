// The bar program against an X client that means it harm, on a real X server with a window
// manager (scripts/with-x11-desktop): a client, started from the test before the bar starts and
// speaking plain xcb, sets an icon that claims 65535 × 65535 pixels over a few words of data and a
// WM_HINTS icon pixmap that does not exist, titles and classes of invalid UTF-8 and of a
// megabyte, maps hundreds of windows it destroys at once (some before the window manager lists
// them, some right after), opens and closes 5,000 windows in bursts and changes the title, class
// and icon of one window thousands of times. All the while the bar's main loop keeps turning
// (an event that arrives is answered within a second), its resident memory stays within 50 MB of
// what it was when the client began, and once the client is done every window it kept has its item
// on the bar.
#include "Sources/Windows/WindowService.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-hostile-client-x11-tests", "/bin/true"));

// ---- The hostile client (runs in the forked child only) ----

class HostileClient {
public:
    HostileClient() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            return;
        }
        auto iterator = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&iterator);
        }
        root_ = iterator.data->root;
        rootVisual_ = iterator.data->root_visual;
        netWmName_ = atom("_NET_WM_NAME");
        netWmIcon_ = atom("_NET_WM_ICON");
        netWmPid_ = atom("_NET_WM_PID");
        netClientList_ = atom("_NET_CLIENT_LIST");
        utf8_ = atom("UTF8_STRING");
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    }
    ~HostileClient() { xcb_disconnect(connection_); }

    bool connected() const { return !xcb_connection_has_error(connection_); }

    // A managed top-level window with the title and the class (instance and class, each ended by
    // a zero byte, as they go on the wire), mapped.
    xcb_window_t window(const std::string& title, const std::string& windowClass) {
        const xcb_window_t id = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, root_, 10, 10, 160, 90, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, rootVisual_, 0, nullptr);
        const auto pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, netWmPid_, XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        setTitle(id, title);
        setClass(id, windowClass);
        xcb_map_window(connection_, id);
        return id;
    }

    void setTitle(xcb_window_t id, const std::string& title) {
        setBytes(id, netWmName_, utf8_, title);
        setBytes(id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
    }
    void setClass(xcb_window_t id, const std::string& windowClass) {
        setBytes(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass);
    }
    void setIcon(xcb_window_t id, const std::vector<std::uint32_t>& words) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, netWmIcon_, XCB_ATOM_CARDINAL,
                            32, static_cast<std::uint32_t>(words.size()), words.data());
    }
    // WM_HINTS naming an icon pixmap and mask that are no pixmaps at all: flags, input, initial
    // state, icon pixmap, icon window, icon position, icon mask, window group.
    void setMissingPixmapHints(xcb_window_t id) {
        constexpr std::uint32_t iconPixmapAndMask = (1u << 2) | (1u << 5);
        const std::uint32_t hints[9] = {iconPixmapAndMask, 0, 0, id + 0x777, 0, 0, 0,
                                        id + 0x778,        0};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                            XCB_ATOM_WM_HINTS, 32, 9, hints);
    }

    void destroy(xcb_window_t id) { xcb_destroy_window(connection_, id); }

    // A round trip to the server: everything sent before it has been handled.
    void sync() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // Waits, within a time limit, until the window manager lists every one of the windows (or
    // none of them, for `listed` false), woken by the root's property changes.
    bool waitListed(const std::vector<xcb_window_t>& windows, bool listed,
                    std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto list = clientList();
            const bool all = std::all_of(windows.begin(), windows.end(), [&](xcb_window_t id) {
                return (list.count(id) != 0) == listed;
            });
            const auto now = std::chrono::steady_clock::now();
            if (all) {
                return true;
            }
            if (now >= deadline) {
                return false;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            ::poll(&descriptor, 1, static_cast<int>(std::min<long>(left.count(), 100)));
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                free(event);
            }
        }
    }

    void flush() { xcb_flush(connection_); }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return value;
    }
    void setBytes(xcb_window_t id, xcb_atom_t property, xcb_atom_t type, const std::string& bytes) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, property, type, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
    }
    std::set<xcb_window_t> clientList() {
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, root_, netClientList_, XCB_ATOM_WINDOW, 0, 1u << 20),
            nullptr);
        std::set<xcb_window_t> listed;
        if (reply) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            listed.insert(ids, ids + count);
            free(reply);
        }
        return listed;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_visualid_t rootVisual_ = 0;
    xcb_atom_t netWmName_ = 0;
    xcb_atom_t netWmIcon_ = 0;
    xcb_atom_t netWmPid_ = 0;
    xcb_atom_t netClientList_ = 0;
    xcb_atom_t utf8_ = 0;
};

std::string classOf(const std::string& instance, const std::string& name) {
    return instance + std::string(1, '\0') + name + std::string(1, '\0');
}

// Writes a line to the test, whole.
void tell(int out, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const auto now = ::write(out, text.data() + written, text.size() - written);
        if (now <= 0) {
            return;
        }
        written += static_cast<std::size_t>(now);
    }
}

// The client's whole run: waits for the test's go (one byte on `in`), does its harm, says
// "window N" for every window it keeps and then "done" on `out`, and keeps its windows until
// the test closes `in`.
[[noreturn]] void runHostileClient(int in, int out) {
    char go = 0;
    if (::read(in, &go, 1) != 1) {
        ::_exit(3);
    }
    HostileClient client;
    if (!client.connected()) {
        tell(out, "no connection");
        ::_exit(4);
    }
    std::vector<xcb_window_t> kept;

    tell(out, "phase kept windows");
    // An icon that claims 65535 × 65535 pixels and brings four, and WM_HINTS pixmaps that are not
    // there.
    const auto liar = client.window("Lying icon", classOf("liar", "Liar"));
    client.setIcon(liar, {65535, 65535, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u});
    client.setMissingPixmapHints(liar);
    kept.push_back(liar);
    // Titles and classes of bytes that are no UTF-8.
    const std::string invalid = "\xFF\xFE bad \xC3\x28 \xE2\x82 \xF0\x28\x8C\xBC \xC0\xAF";
    kept.push_back(client.window(invalid, classOf("bad-title", "BadTitle")));
    kept.push_back(client.window("Bad class", classOf(invalid, invalid)));
    // A megabyte of title, two-byte characters one byte off, so that any cut at a round length
    // falls inside a character; and a megabyte of class.
    std::string hugeTitle = "T";
    while (hugeTitle.size() < (1u << 20)) {
        hugeTitle += "\xC3\xA9";
    }
    kept.push_back(client.window(hugeTitle, classOf("huge-title", "HugeTitle")));
    kept.push_back(client.window("Huge class",
                                 classOf(std::string(1u << 20, 'c'), std::string(1u << 20, 'C'))));
    const auto storm = client.window("Storm", classOf("storm", "Storm"));
    kept.push_back(storm);
    client.sync();

    tell(out, "phase vanishing windows");
    // Windows destroyed right after they are mapped with their properties set: after zero to
    // seven round trips, so some go before the window manager lists them and some between its
    // list and the bar's reading of their properties.
    for (int round = 0; round < 400; ++round) {
        const auto id = client.window(round % 2 ? invalid : hugeTitle.substr(0, 4096),
                                      classOf("vanishing", "Vanishing"));
        client.setIcon(id, {65535, 65535, 1, 2, 3});
        for (int trip = 0; trip < round % 8; ++trip) {
            client.sync();
        }
        client.destroy(id);
    }
    client.sync();

    tell(out, "phase bursts");
    // 5,000 windows in ten bursts of 500: every other burst destroyed once the window manager
    // lists all of it, the others at once.
    for (int burst = 0; burst < 10; ++burst) {
        std::vector<xcb_window_t> windows;
        for (int i = 0; i < 500; ++i) {
            windows.push_back(
                client.window("Burst " + std::to_string(burst) + "." + std::to_string(i),
                              classOf("burst", "Burst")));
        }
        client.sync();
        if (burst % 2 == 0) {
            client.waitListed(windows, true, 20s);
        }
        for (const auto id : windows) {
            client.destroy(id);
        }
        client.sync();
        client.waitListed(windows, false, 20s);
    }

    tell(out, "phase storm");
    // A storm of changes on one window: its title every time, its class and its icon (a lying
    // one, then a true one) now and then.
    for (int change = 0; change < 5000; ++change) {
        client.setTitle(storm, "Storm " + std::to_string(change));
        if (change % 3 == 0) {
            client.setClass(storm, change % 2 ? classOf("storm", "Storm") : classOf(invalid, "S"));
        }
        if (change % 5 == 0) {
            if (change % 2) {
                client.setIcon(storm, {65535, 65535, 0});
            } else {
                client.setIcon(storm, {2, 2, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu});
            }
        }
        if (change % 100 == 0) {
            client.sync();
        }
    }
    client.setTitle(storm, "Storm over");
    client.setClass(storm, classOf("storm", "Storm"));
    client.sync();

    for (const auto id : kept) {
        tell(out, "window " + std::to_string(id));
    }
    tell(out, "done");
    // Held until the test lets go (end of file).
    while (::read(in, &go, 1) > 0) {
    }
    ::_exit(0);
}

// The variable that names the client's two pipes ("in,out") to a copy of this program started
// as the client.
constexpr const char* clientPipesVariable = "VORLANE_HOSTILE_CLIENT_PIPES";

// The client runs in this program started afresh, before its main and any thread of its own: a
// plain fork of the test would copy the locks its other threads held at that moment (the hung-test
// watch allocating as it starts, with the allocator's lock taken) and could wait on one for ever.
[[maybe_unused]] const bool clientRun = [] {
    if (const char* pipes = std::getenv(clientPipesVariable)) {
        int in = -1;
        int out = -1;
        if (std::sscanf(pipes, "%d,%d", &in, &out) == 2) {
            runHostileClient(in, out);
        }
        ::_exit(5);
    }
    return false;
}();

// ---- The test's side ----

// The client process: started before the bar, as this program again (see `clientRun`).
class ForkedClient {
public:
    ForkedClient() {
        int toClient[2];
        int fromClient[2];
        if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0) {
            return;
        }
        // Everything the child needs is made before the fork: between fork and exec it may only
        // close and exec.
        std::vector<std::string> environment;
        const std::string prefix = std::string(clientPipesVariable) + "=";
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, prefix.c_str(), prefix.size()) != 0) {
                environment.emplace_back(*variable);
            }
        }
        environment.push_back(prefix + std::to_string(toClient[0]) + "," +
                              std::to_string(fromClient[1]));
        std::vector<char*> envp;
        for (auto& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toClient[1]);
            ::close(fromClient[0]);
            ::execve(self, argv, envp.data());
            ::_exit(127);
        }
        ::close(toClient[0]);
        ::close(fromClient[1]);
        toClient_ = toClient[1];
        fromClient_ = fromClient[0];
        ::fcntl(fromClient_, F_SETFL, ::fcntl(fromClient_, F_GETFL) | O_NONBLOCK);
    }
    ~ForkedClient() {
        if (toClient_ >= 0) {
            ::close(toClient_);
        }
        if (fromClient_ >= 0) {
            ::close(fromClient_);
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void go() {
        const char byte = 'g';
        if (::write(toClient_, &byte, 1) != 1) {
            ADD_FAILURE() << "the client could not be told to begin";
        }
    }
    // The lines the client has written since the last call, without waiting.
    std::vector<std::string> lines() {
        char chunk[4096];
        for (;;) {
            const auto got = ::read(fromClient_, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
        std::vector<std::string> complete;
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            complete.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
        return complete;
    }

private:
    pid_t pid_ = -1;
    int toClient_ = -1;
    int fromClient_ = -1;
    std::string pending_;
};

// The process's resident memory in kilobytes, from the kernel's status of it.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

// The number the window item's identity ends with ("window:" + application + ":" + number).
std::optional<std::uint32_t> windowNumberOf(const std::string& token) {
    if (token.rfind("window:", 0) != 0) {
        return std::nullopt;
    }
    const auto colon = token.rfind(':');
    try {
        return static_cast<std::uint32_t>(std::stoul(token.substr(colon + 1)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The kept windows the bar shows no item for: a window has its item when the bar draws its
// window item (on the bar or inside a group), or when the bar's window service lists it and the
// bar draws an item of its application.
std::vector<std::uint32_t> windowsWithoutItem(BarController& bar,
                                              const RenderCoordinator& coordinator,
                                              const std::vector<std::uint32_t>& kept) {
    std::set<std::uint32_t> drawnWindows;
    std::set<std::string> drawnApplications;
    for (const auto& view : coordinator.itemViews()) {
        if (const auto number = windowNumberOf(view->identity().token)) {
            drawnWindows.insert(*number);
        }
        for (const auto& subview : view->subviews()) {
            if (const auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
                if (const auto number = windowNumberOf(member->identity().token)) {
                    drawnWindows.insert(*number);
                }
            }
        }
    }
    for (const auto& item : coordinator.itemViewSourceItems()) {
        if (const auto application = test_support::applicationOf(item)) {
            drawnApplications.insert(*application);
        }
    }
    for (const auto& window : BarControllerTestAccess::windows(bar)->currentWindows()) {
        const auto number = windowNumberOf(window.identity.token);
        if (number && drawnApplications.count(window.ownerBundleID) != 0) {
            drawnWindows.insert(*number);
        }
    }
    std::vector<std::uint32_t> missing;
    for (const auto window : kept) {
        if (drawnWindows.count(window) == 0) {
            missing.push_back(window);
        }
    }
    return missing;
}

// How long the main loop takes to answer an event that arrives now: a thread of the test posts a
// call to the loop every 50 ms, and each call tells how long it waited. A timer of the loop's own
// would not tell that: while events keep coming, the toolkit runs its timers only when the loop
// falls idle, so a late timer shows a busy loop that still answers, not a held one.
class LoopPinger {
public:
    using Answer = std::function<void(std::chrono::steady_clock::duration waited)>;

    LoopPinger(QObject& loop, Answer answered)
        : thread_([this, &loop, answered = std::move(answered)] {
              std::unique_lock lock(mutex_);
              while (!changed_.wait_for(lock, 50ms, [this] { return stopping_; })) {
                  QMetaObject::invokeMethod(
                      &loop,
                      [answered, posted = std::chrono::steady_clock::now()] {
                          answered(std::chrono::steady_clock::now() - posted);
                      },
                      Qt::QueuedConnection);
              }
          }) {}
    ~LoopPinger() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::thread thread_;
};

// The longest the main loop took to answer and the most resident memory, while one part
// of the client's run went on.
struct PhaseReading {
    std::string phase;
    std::chrono::steady_clock::duration longestHold{};
    long peakKilobytes = 0;
};

std::string describe(const std::vector<PhaseReading>& phases, long startKilobytes) {
    std::ostringstream text;
    for (const auto& phase : phases) {
        text << phase.phase << ": held "
             << std::chrono::duration_cast<std::chrono::milliseconds>(phase.longestHold).count()
             << " ms, +" << (phase.peakKilobytes - startKilobytes) << " kB; ";
    }
    return text.str();
}

TEST(HostileClientX11, TheBarAnswersWithBoundedMemoryAndAnItemForEveryWindowLeft) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ForkedClient client;
    ASSERT_TRUE(client.started());

    enum class Stage { settling, harming, checking, finished };
    Stage stage = Stage::settling;
    bool controllerFound = false;
    long startKilobytes = -1;
    std::vector<PhaseReading> phases;
    std::unique_ptr<QObject> loop;
    std::unique_ptr<LoopPinger> pinger;
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> missing;
    std::string said;
    std::string lastShown;
    int settledTurns = 0;
    // Short of the hung-test watch's bound, so that a slow run ends here with its readings.
    auto deadline = std::chrono::steady_clock::now() + 200s;
    std::unique_ptr<QTimer> watch;

    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        controllerFound = controllerOf(delegate) != nullptr;
        if (!controllerFound) {
            delegate.requestQuit();
            return;
        }
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            const auto bar = controllerOf(delegate);
            const RenderCoordinator& coordinator =
                *BarControllerTestAccess::made(*bar).render.lock();
            if (stage == Stage::settling) {
                // The bar has drawn its first items and they stand still for a second.
                settledTurns =
                    !coordinator.itemViews().empty() && !test_support::itemViewsMove(coordinator)
                        ? settledTurns + 1
                        : 0;
                if (settledTurns >= 20) {
                    startKilobytes = residentKilobytes();
                    phases.push_back(PhaseReading{"start", {}, startKilobytes});
                    loop = std::make_unique<QObject>();
                    pinger = std::make_unique<LoopPinger>(
                        *loop, [&](std::chrono::steady_clock::duration waited) {
                            auto& phase = phases.back();
                            phase.longestHold = std::max(phase.longestHold, waited);
                        });
                    client.go();
                    stage = Stage::harming;
                }
            } else {
                auto& phase = phases.back();
                phase.peakKilobytes = std::max(phase.peakKilobytes, residentKilobytes());
                for (const auto& line : client.lines()) {
                    if (line.rfind("window ", 0) == 0) {
                        kept.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(7))));
                    } else if (line.rfind("phase ", 0) == 0) {
                        phases.push_back(PhaseReading{line.substr(6), {}, startKilobytes});
                    } else if (line == "done") {
                        phases.push_back(PhaseReading{"after", {}, startKilobytes});
                        stage = Stage::checking;
                        // Beside the moment a new window takes to show on the bar.
                        deadline = std::min(deadline, now + 30s);
                    } else {
                        said += line + "; ";
                    }
                }
                if (stage == Stage::checking) {
                    missing = windowsWithoutItem(*bar, coordinator, kept);
                    lastShown = test_support::describe(coordinator);
                    for (const auto& window :
                         BarControllerTestAccess::windows(*bar)->currentWindows()) {
                        lastShown += " listed " + window.identity.token;
                    }
                    if (missing.empty()) {
                        stage = Stage::finished;
                    }
                }
            }
            if (stage == Stage::finished || now >= deadline) {
                watch->stop();
                pinger.reset();
                loop.reset();
                delegate.requestQuit();
            }
        });
        watch->start(50ms);
    });
    watch.reset();
    pinger.reset();
    loop.reset();

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(controllerFound) << "the shell runs no bar controller";
    ASSERT_NE(stage, Stage::settling) << "the bar never settled with its first items";
    EXPECT_TRUE(said.empty()) << said;
    const std::string readings = describe(phases, startKilobytes);
    std::cout << "the bar against the hostile client: " << readings << "\n";
    ASSERT_NE(stage, Stage::harming)
        << "the client did not finish within the time limit: " << readings;
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_EQ(stage, Stage::finished)
        << "windows without their item: " << ::testing::PrintToString(missing) << "; the bar shows "
        << lastShown;
    for (const auto& phase : phases) {
        EXPECT_LT(phase.longestHold, 1s) << "the main loop was held in " << readings;
        EXPECT_LE(phase.peakKilobytes - startKilobytes, 50 * 1024)
            << "resident memory rose from " << startKilobytes << " kB: " << readings;
    }
}

} // namespace
} // namespace vorlane
