// The update path end to end, as a user meets it on a real X server with a window manager and a
// tray (scripts/with-x11-desktop, trayer): version A of this build installed by scripts/install
// into a scratch root, trusting the test key; a feed on the loopback feed server offering B (the
// same tree with an update.json naming another version and build 2), signed with that key. From
// the status item's menu, "Check for Updates…" shows the offer; Install makes `current` name B
// with A's folder as it was; Relaunch ends A and starts B's program from B's folder. With B's
// archives changed after signing, the error alert shows instead, `current` still names A and no
// B folder or staging folder is left.
//
// Everything the user does goes through X (the pointer on the status item, the menu's and the
// alerts' keys); what happened is read from the install root, the feed server's log and the
// processes. A test run by root installs and runs the copy as an unprivileged user, as the
// script and the updater refuse root.
#include "Platform/Crypto/Sha256.h"
#include "Platform/Net/LoopbackFeedServer.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdateInstallation.h"
#include "Platform/Update/UpdatePackage.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Scripts/InstallingUser.h"
#include "tests/Support/ScratchFolder.h"
#include "tools/Release/ReleaseTool.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
namespace update = platform::update;
using namespace std::chrono_literals;
using test_support::ChildProcess;

const fs::path sourceRoot = VORLANE_SOURCE_ROOT;
const fs::path buildFolder = VORLANE_BUILD_FOLDER;
const fs::path artifactFolder = VORLANE_TEST_ARTIFACTS;
const fs::path keyFolder = sourceRoot / "tests" / "Fixtures" / "update-keys";

const std::string versionA = "1.0.0";
const std::string versionB = "1.1.0";

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Waits for `done`, asking every 100 ms, at most `limit`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
}

// A command's output lines, for the X tools asked here.
std::vector<std::string> outputOf(const std::vector<std::string>& command) {
    const auto run = test_support::runToCompletion(command, 20s);
    return run.status == 0 ? run.lines : std::vector<std::string>{};
}

// The windows of process `pid` that the X server shows now. A search that meets a window as it
// goes fails with an X error; it is asked again.
// A window's title, as the window manager reads it; empty when it cannot be read.
std::string windowNameOf(const std::string& window) {
    const auto run = test_support::runToCompletion({"xdotool", "getwindowname", window}, 10s);
    return run.status == 0 && !run.lines.empty() ? run.lines.front() : std::string();
}

std::set<std::string> visibleWindowsOf(pid_t pid) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto run =
            test_support::runToCompletion({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                           std::to_string(pid), "--classname", "^Vorlane$"},
                                          20s);
        if (run.status == 0 || run.lines.empty()) {
            std::set<std::string> windows;
            for (const auto& line : run.lines) {
                if (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front()))) {
                    windows.insert(line);
                }
            }
            if (run.status == 0 || windows.empty()) {
                return windows;
            }
        }
    }
    return {};
}

// Whether the window is the one a download shows while it runs, which asks nothing.
bool isDownloadWindow(const std::string& window) {
    return windowNameOf(window).starts_with("Downloading Vorlane");
}

// A window of `pid` shown now that is not among `known` (nor a download's own), waited for at
// most `limit`.
std::optional<std::string> newWindowOf(pid_t pid, const std::set<std::string>& known,
                                       std::chrono::milliseconds limit) {
    std::optional<std::string> found;
    waitFor(
        [&] {
            for (const auto& window : visibleWindowsOf(pid)) {
                if (!known.contains(window) && !isDownloadWindow(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the window is on the screen (its inside, without the window manager's frame).
std::optional<Geometry> geometryOf(const std::string& window) {
    Geometry geometry;
    int seen = 0;
    for (const auto& line : outputOf({"xwininfo", "-id", window})) {
        for (auto [label, field] :
             {std::pair{"Absolute upper-left X:", &geometry.x},
              std::pair{"Absolute upper-left Y:", &geometry.y},
              std::pair{"Width:", &geometry.width}, std::pair{"Height:", &geometry.height}}) {
            if (const auto at = line.find(label); at != std::string::npos) {
                *field = std::atoi(line.c_str() + at + std::string_view(label).size());
                ++seen;
            }
        }
    }
    return seen == 4 ? std::optional(geometry) : std::nullopt;
}

// Keeps a picture of a window under the artifacts folder, for a person to look at.
void keepPicture(const std::string& window, const std::string& name) {
    const auto geometry = geometryOf(window);
    if (!geometry) {
        return;
    }
    fs::create_directories(artifactFolder);
    test_support::runToEnd({"scrot", "--overwrite", "-a",
                            std::to_string(geometry->x) + "," + std::to_string(geometry->y) + "," +
                                std::to_string(geometry->width) + "," +
                                std::to_string(geometry->height),
                            (artifactFolder / ("update-" + name + ".png")).string()});
}

// The status item: the program's window that the tray took in, one among the tray's
// descendants (the bar's panel has the same class and stays out of the tray).
std::optional<std::string> statusItemOf(pid_t pid) {
    std::optional<std::string> item;
    waitFor(
        [&] {
            std::set<std::string> inside;
            for (const auto& tray : outputOf({"xdotool", "search", "--class", "trayer"})) {
                for (const auto& line : outputOf({"xwininfo", "-tree", "-id", tray})) {
                    const auto at = line.find("0x");
                    if (at != std::string::npos) {
                        inside.insert(std::to_string(std::stoull(line.substr(at), nullptr, 16)));
                    }
                }
            }
            for (const auto& window : outputOf({"xdotool", "search", "--all", "--pid",
                                                std::to_string(pid), "--classname", "^Vorlane$"})) {
                if (inside.contains(window)) {
                    item = window;
                    return true;
                }
            }
            return false;
        },
        60s);
    return item;
}

// The processes whose program is `program` (by its resolved path).
std::vector<pid_t> processesRunning(const fs::path& program) {
    std::vector<pid_t> found;
    std::error_code failed;
    const auto wanted = fs::weakly_canonical(program, failed);
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        const auto name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::error_code unreadable;
        const auto exe = fs::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && exe == wanted) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

// The processes whose program lies under `folder`.
std::vector<pid_t> processesUnder(const fs::path& folder) {
    std::vector<pid_t> found;
    std::error_code failed;
    const auto top = fs::weakly_canonical(folder, failed).string() + "/";
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        const auto name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::error_code unreadable;
        const auto exe = fs::read_symlink(entry.path() / "exe", unreadable).string();
        if (!unreadable && exe.starts_with(top)) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

release::Ed25519PrivateKey testPrivateKey() {
    return release::readPrivateKeyFile(keyFolder / "test-release.key");
}

class UpdateX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        home = scratch.path() / "home";
        root = scratch.path() / "root";
        feedFolder = scratch.path() / "feed";
        for (const char* folder : {"config", "data", "cache", "run"}) {
            fs::create_directories(home / folder);
        }
        fs::permissions(home / "run", fs::perms::owner_all);
        fs::create_directories(feedFolder);
        // The tray must own its selection before the bar asks for one.
        tray = std::make_unique<ChildProcess>(
            std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "32", "--SetDockType", "true"});
        ASSERT_TRUE(test_support::runToEnd(
            {"timeout", "60", "xdotool", "search", "--sync", "--class", "trayer"}, 70s))
            << "the tray did not start";
        server = std::make_unique<platform::net::LoopbackFeedServer>(feedFolder);
        server->start();
    }

    // Every bar still running from the scratch root ends with the test: SIGTERM, then SIGKILL
    // (a relaunched B runs in a session of its own, no child of the test's).
    void TearDown() override {
        for (const pid_t pid : processesUnder(root)) {
            ::kill(pid, SIGTERM);
            if (!waitFor([pid] { return processGone(pid); }, 30s)) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    std::string feedAddress() const { return server->address() + "feed.json"; }

    // Installs this build as version A (build 1), trusting the test key and asking the feed.
    void installA() {
        test_support::handOverForInstall(scratch.path(), buildFolder, sourceRoot);
        const char* path = std::getenv("PATH");
        const auto run = test_support::runToCompletion(
            test_support::asInstallingUserOfBuild(
                buildFolder, sourceRoot,
                {{"HOME", home.string()}, {"PATH", path ? path : "/usr/bin:/bin"}},
                {(sourceRoot / "scripts" / "install").string(), "--root", root.string(),
                 "--build-dir", buildFolder.string(), "--version", versionA, "--build", "1",
                 "--feed", feedAddress(), "--trust", (keyFolder / "test-release.key.pub").string(),
                 "--bin-dir", (home / "bin").string(), "--applications-dir",
                 (home / "applications").string()}),
            300s);
        ASSERT_EQ(run.status, 0) << run.text();
        ASSERT_EQ(fs::read_symlink(root / "current"), fs::path("versions") / versionA);
    }

    fs::path versionFolder(const std::string& version) const { return root / "versions" / version; }

    // B: A's tree (its files linked, not copied: the tree is only read) with an update.json
    // naming version B and build 2; its delta from A holds that one file and the manifest, and
    // a file of `extraBytes` that do not compress when there are any (then stored, not
    // compressed: packing is not what is tested).
    update::PackedArchive makeDeltaToB(std::size_t extraBytes = 0) {
        const auto treeB = scratch.path() / "tree-b";
        const auto copied = test_support::runToCompletion(
            {"cp", "-a", "-l", versionFolder(versionA).string(), treeB.string()}, 120s);
        EXPECT_EQ(copied.status, 0) << copied.text();
        const auto readA = update::readUpdateConfiguration(versionFolder(versionA) / "update.json");
        const auto* configuration = std::get_if<update::UpdateConfiguration>(&readA);
        EXPECT_NE(configuration, nullptr) << "A's update.json does not read";
        update::UpdateConfiguration b =
            configuration ? *configuration : update::UpdateConfiguration{};
        b.version = versionB;
        b.build = 2;
        fs::remove(treeB / "update.json");
        write(treeB / "update.json", update::writeUpdateConfiguration(b));
        if (extraBytes > 0) {
            std::string bytes(extraBytes, '\0');
            std::uint32_t state = 17;
            for (auto& byte : bytes) {
                state = state * 1664525u + 1013904223u;
                byte = static_cast<char>(state >> 24);
            }
            write(treeB / "share" / "vorlane" / "large.bin", bytes);
        }
        auto delta = update::packDelta(versionFolder(versionA), treeB,
                                       extraBytes > 0 ? update::ArchiveStorage::stored
                                                      : update::ArchiveStorage::compressed);
        if (const auto* error = std::get_if<update::UpdateError>(&delta)) {
            ADD_FAILURE() << "the delta was not made: " << error->description;
            return {};
        }
        return std::get<update::PackedArchive>(std::move(delta));
    }

    // Publishes a feed offering B with its delta from build 1 and a full archive. The bytes
    // served for each may differ from the ones signed (a tampered archive).
    void publishB(const update::PackedArchive& delta, const std::string& servedDelta,
                  const std::optional<std::string>& servedFull) {
        const auto key = testPrivateKey();
        update::UpdateItem item;
        item.version = versionB;
        item.build = 2;
        item.manifestSha256 = delta.manifestSha256;
        item.deltas.push_back(
            {1, release::archiveReference(key, delta.bytes, server->address() + "b.delta")});
        // Packing the whole checked tree would take minutes. The full archive is offered but,
        // unless a case serves it, answered 404: a good install must come from the delta.
        item.archive = release::archiveReference(key, delta.bytes, server->address() + "b.full");
        update::UpdateFeed feed;
        feed.sequence = 1;
        feed.items.push_back(item);
        const auto signedFeed = release::signFeed(key, feed);
        write(feedFolder / "feed.json", signedFeed.bytes);
        write(feedFolder / "feed.json.sig", signedFeed.signature);
        write(feedFolder / "b.delta", servedDelta);
        if (servedFull) {
            write(feedFolder / "b.full", *servedFull);
        }
    }

    // Starts the installed copy through its launcher, as the installing user, with the scratch
    // home; waits for its bar and its status item.
    void startA() {
        test_support::handOver(scratch.path());
        std::map<std::string, std::string> environment{
            {"HOME", home.string()},
            {"PATH", std::getenv("PATH")},
            {"DISPLAY", std::getenv("DISPLAY")},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
            {"XDG_RUNTIME_DIR", (home / "run").string()},
        };
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                environment[name] = value;
            }
        }
        // Its debug lines (and B's after a relaunch, which inherits them) go to a file: a pipe
        // nobody read would fill and hold the bar.
        environment["VORLANE_DEBUG"] = "1";
        write(barLog(), "");
        test_support::handOver(barLog());
        bar = std::make_unique<ChildProcess>(test_support::asInstallingUser(
            environment, {"sh", "-c", "exec \"$0\" 2>>\"$1\"", (home / "bin" / "vorlane").string(),
                          barLog().string()}));
        ASSERT_TRUE(bar->started());
        ASSERT_TRUE(waitFor([&] { return !visibleWindowsOf(bar->pid()).empty(); }, 60s))
            << "the installed bar did not show";
        const auto exe = fs::read_symlink("/proc/" + std::to_string(bar->pid()) + "/exe");
        ASSERT_EQ(exe, fs::canonical(versionFolder(versionA) / "bin" / "Vorlane"));
        item = statusItemOf(bar->pid());
        ASSERT_TRUE(item.has_value()) << "the status item is not in the tray";
    }

    // Opens the status menu with the pointer and chooses "Check for Updates…", the row before
    // "Settings…" and its separator from "Quit Vorlane", the last row; the offer's alert is the
    // window that appears next.
    std::optional<std::string> checkForUpdatesFromTheStatusMenu() {
        const auto geometry = geometryOf(*item);
        EXPECT_TRUE(geometry.has_value());
        if (!geometry) {
            return std::nullopt;
        }
        const auto before = visibleWindowsOf(bar->pid());
        EXPECT_TRUE(test_support::runToEnd(
            {"xdotool", "mousemove", std::to_string(geometry->x + geometry->width / 2),
             std::to_string(geometry->y + geometry->height / 2), "click", "3"}));
        const auto menu = newWindowOf(bar->pid(), before, 30s);
        EXPECT_TRUE(menu.has_value()) << "the status menu did not open";
        if (!menu) {
            return std::nullopt;
        }
        keepPicture(*menu, "status-menu");
        auto known = before;
        known.insert(*menu);
        // Keys that reached the menu close it; while it is still shown they went elsewhere,
        // and go again, a few times at most.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_TRUE(test_support::runToEnd({"xdotool", "key", "Up", "Up", "Up", "Return"}));
            if (waitFor([&] { return !visibleWindowsOf(bar->pid()).contains(*menu); }, 10s)) {
                break;
            }
        }
        return newWindowOf(bar->pid(), known, 60s);
    }

    // Answers an alert with its first button (the default one, which Return presses), and
    // waits for the alert to go. A key that reached another window before the alert took the
    // focus is sent again, a few times at most, while the alert is still shown.
    void answerWithFirstButton(const std::string& alert) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            test_support::runToEnd({"xdotool", "windowactivate", "--sync", alert});
            EXPECT_TRUE(test_support::runToEnd({"xdotool", "key", "Return"}));
            if (waitFor([&] { return !visibleWindowsOf(bar->pid()).contains(alert); }, 10s)) {
                return;
            }
        }
        ADD_FAILURE() << "the alert " << alert << " did not take its answer";
    }

    fs::path barLog() const { return scratch.path() / "bar.log"; }

    // The CPU time the bar's main thread (its first, whose id is the process's) has used.
    std::chrono::milliseconds barMainThreadCpu() const {
        const std::string stat = textOf("/proc/" + std::to_string(bar->pid()) + "/task/" +
                                        std::to_string(bar->pid()) + "/stat");
        // After the program's name in parentheses: state, then fields 4 to 13, then utime and
        // stime (fields 14 and 15) in clock ticks.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) {
            return std::chrono::milliseconds(-1);
        }
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        long long ticks = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index >= 14) {
                ticks += std::stoll(field);
            }
        }
        return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
    }

    // Opens the status menu with the pointer and closes it with Escape; whether it opened and
    // closed within `limit` each.
    bool statusMenuOpensAndCloses(std::chrono::milliseconds limit) {
        const auto geometry = geometryOf(*item);
        if (!geometry) {
            return false;
        }
        const auto before = visibleWindowsOf(bar->pid());
        test_support::runToEnd({"xdotool", "mousemove",
                                std::to_string(geometry->x + geometry->width / 2),
                                std::to_string(geometry->y + geometry->height / 2), "click", "3"});
        const auto menu = newWindowOf(bar->pid(), before, limit);
        if (!menu) {
            return false;
        }
        keepPicture(*menu, "status-menu-while-downloading");
        test_support::runToEnd({"xdotool", "key", "Escape"});
        return waitFor([&] { return !visibleWindowsOf(bar->pid()).contains(*menu); }, limit);
    }

    // Once `current` names B: the offer to relaunch, then B's program from B's folder, and A
    // gone. `known` are the bar's windows before the offer.
    void expectRelaunchIntoB(const std::set<std::string>& known) {
        const auto relaunchOffer = newWindowOf(bar->pid(), known, 120s);
        ASSERT_TRUE(relaunchOffer.has_value()) << "no alert offered to relaunch\n" << barLogTail();
        keepPicture(*relaunchOffer, "relaunch");
        EXPECT_EQ(rootNames(), (std::set<std::string>{"current", "versions"}))
            << "a staging folder was left behind";
        answerWithFirstButton(*relaunchOffer);
        EXPECT_TRUE(barLogged(
            "updates: relaunching " + (root / "current" / "bin" / "Vorlane").string(), 30s))
            << barLogTail();
        const auto programB = fs::canonical(versionFolder(versionB) / "bin" / "Vorlane");
        std::vector<pid_t> runningB;
        ASSERT_TRUE(waitFor(
            [&] {
                runningB = processesRunning(programB);
                return !runningB.empty();
            },
            120s))
            << "no process runs " << programB;
        ASSERT_EQ(runningB.size(), 1u);
        EXPECT_TRUE(bar->waitForExit(60s).has_value()) << "A still runs beside B";
        EXPECT_TRUE(waitFor([&] { return !visibleWindowsOf(runningB.front()).empty(); }, 60s))
            << "B's bar did not show";
    }

    // Until `current` names B, or an alert that is not among `known` shows first.
    bool waitUntilCurrentNamesB(const std::set<std::string>& known, bool& alertFirst) {
        const auto currentNamesB = [&] {
            std::error_code failed;
            return fs::read_symlink(root / "current", failed) == fs::path("versions") / versionB;
        };
        alertFirst = false;
        waitFor(
            [&] {
                if (currentNamesB()) {
                    return true;
                }
                const auto shown = visibleWindowsOf(bar->pid());
                // The download's own window, which stands while it runs, is no answer.
                alertFirst =
                    std::any_of(shown.begin(), shown.end(), [&](const std::string& window) {
                        return !known.contains(window) && !isDownloadWindow(window);
                    });
                return alertFirst && !currentNamesB();
            },
            300s);
        return currentNamesB();
    }

    // The last of the bar's debug lines, for a failure's message.
    std::string barLogTail() const {
        const std::string text = textOf(barLog());
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }

    // Whether the bar's debug lines hold `text`, waited for at most `limit`.
    bool barLogged(const std::string& text, std::chrono::milliseconds limit) const {
        return waitFor([&] { return textOf(barLog()).find(text) != std::string::npos; }, limit);
    }

    std::int64_t requestsFor(const std::string& path) const { return server->requestCount(path); }

    std::set<std::string> rootNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::set<std::string> versionNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "versions")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Every file of a version folder with its bytes' digest.
    static std::map<std::string, std::string> digestsOf(const fs::path& folder) {
        std::map<std::string, std::string> digests;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_symlink()) {
                digests[fs::relative(entry.path(), folder).string()] =
                    "link " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_regular_file()) {
                const auto digest = platform::sha256OfFile(entry.path());
                digests[fs::relative(entry.path(), folder).string()] =
                    digest ? platform::digestHex(*digest) : "unreadable";
            }
        }
        return digests;
    }

    test_support::ScratchFolder scratch{"vorlane-update-x11"};
    fs::path home, root, feedFolder;
    std::unique_ptr<ChildProcess> tray;
    std::unique_ptr<platform::net::LoopbackFeedServer> server;
    std::unique_ptr<ChildProcess> bar;
    std::optional<std::string> item;
};

TEST_F(UpdateX11, TheStatusMenuChecksInstallsBBesideAAndRelaunchesIntoB) {
    installA();
    const auto delta = makeDeltaToB();
    ASSERT_FALSE(delta.bytes.empty());
    publishB(delta, std::string(delta.bytes.begin(), delta.bytes.end()), std::nullopt);
    const auto digestsOfA = digestsOf(versionFolder(versionA));
    startA();

    const auto offer = checkForUpdatesFromTheStatusMenu();
    ASSERT_TRUE(offer.has_value()) << "no alert followed \"Check for Updates…\"";
    keepPicture(*offer, "offer");
    EXPECT_GE(requestsFor("feed.json"), 1);
    EXPECT_EQ(requestsFor("b.delta"), 0) << "the update was downloaded before the user chose";
    auto known = visibleWindowsOf(bar->pid());
    answerWithFirstButton(*offer);

    // Until `current` names B; an alert that shows while it does not (an error) ends the wait.
    known.erase(*offer);
    bool alertFirst = false;
    ASSERT_TRUE(waitUntilCurrentNamesB(known, alertFirst))
        << "current never named " << versionB << (alertFirst ? "; an alert showed instead" : "")
        << "\n"
        << barLogTail();
    EXPECT_EQ(requestsFor("b.delta"), 1);
    EXPECT_EQ(requestsFor("b.full"), 0) << "the full archive was asked for beside the delta";
    EXPECT_EQ(versionNames(), (std::set<std::string>{versionA, versionB}));
    EXPECT_EQ(digestsOf(versionFolder(versionA)), digestsOfA) << "A's folder changed";
    const auto readB = update::readUpdateConfiguration(versionFolder(versionB) / "update.json");
    ASSERT_TRUE(std::holds_alternative<update::UpdateConfiguration>(readB));
    EXPECT_EQ(std::get<update::UpdateConfiguration>(readB).version, versionB);
    EXPECT_EQ(std::get<update::UpdateConfiguration>(readB).build, 2);
    expectRelaunchIntoB(known);
}

// 20 MB served at 1 MB/s: while it comes the status menu opens and closes at once; then the
// relaunch question comes and Relaunch starts B. The bar's main thread's share of a core over six
// seconds of the download is printed for the record (its target is the update benchmark's).
TEST_F(UpdateX11, ASlowDownloadKeepsTheBarAnsweringAndEndsInTheRelaunchQuestion) {
    installA();
    const auto delta = makeDeltaToB(20'000'000);
    ASSERT_GT(delta.bytes.size(), 20'000'000u);
    publishB(delta, std::string(delta.bytes.begin(), delta.bytes.end()), std::nullopt);
    server->setThrottle(1'000'000);
    startA();
    if (HasFatalFailure()) {
        return;
    }
    // Ten seconds after its start-up the bar hands back the pages only that touched, and reads
    // some back as it goes on: none of that is the download's, so both readings come after it.
    std::this_thread::sleep_for(10500ms);
    // What the bar's main thread costs before any download, for comparison.
    const auto idleCpuBefore = barMainThreadCpu();
    const auto idleWallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const double idlePercent =
        100.0 * static_cast<double>((barMainThreadCpu() - idleCpuBefore).count()) /
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - idleWallBefore)
                                .count());
    std::cout << "the bar's main thread before the check: " << idlePercent << " % of a core\n";

    const auto offer = checkForUpdatesFromTheStatusMenu();
    ASSERT_TRUE(offer.has_value()) << "no alert followed \"Check for Updates…\"";
    auto known = visibleWindowsOf(bar->pid());
    answerWithFirstButton(*offer);
    known.erase(*offer);
    ASSERT_TRUE(waitFor([&] { return requestsFor("b.delta") >= 1; }, 30s))
        << "the download never began";
    std::this_thread::sleep_for(2s);
    const auto cpuBefore = barMainThreadCpu();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(6s);
    const auto cpu = barMainThreadCpu() - cpuBefore;
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    EXPECT_TRUE(statusMenuOpensAndCloses(5s)) << "the status menu did not answer";
    const double percent =
        100.0 * static_cast<double>(cpu.count()) /
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(wall).count());
    std::cout << "the bar's main thread during the download: " << percent << " % of a core\n";
    RecordProperty("mainThreadCpuPercent", std::to_string(percent));
    EXPECT_FALSE(fs::exists(versionFolder(versionB))) << "the download ended before it was timed";

    bool alertFirst = false;
    ASSERT_TRUE(waitUntilCurrentNamesB(known, alertFirst))
        << "current never named " << versionB << (alertFirst ? "; an alert showed instead" : "")
        << "\n"
        << barLogTail();
    EXPECT_EQ(fs::file_size(versionFolder(versionB) / "share" / "vorlane" / "large.bin"),
              20'000'000u);
    expectRelaunchIntoB(known);
}

// The server stopped a few seconds into a slow download: one error alert that says how far the
// download came and why it stopped, whose OK closes it at once; A stays as it was.
TEST_F(UpdateX11, AServerStoppedDuringTheDownloadEndsInOneReadableError) {
    installA();
    const auto delta = makeDeltaToB(20'000'000);
    ASSERT_GT(delta.bytes.size(), 20'000'000u);
    // Only the full archive is there to download.
    const std::string bytes(delta.bytes.begin(), delta.bytes.end());
    publishB(delta, bytes, bytes);
    fs::remove(feedFolder / "b.delta");
    server->setThrottle(1'000'000);
    startA();
    if (HasFatalFailure()) {
        return;
    }

    const auto offer = checkForUpdatesFromTheStatusMenu();
    ASSERT_TRUE(offer.has_value()) << "no alert followed \"Check for Updates…\"";
    auto known = visibleWindowsOf(bar->pid());
    answerWithFirstButton(*offer);
    known.erase(*offer);
    ASSERT_TRUE(waitFor([&] { return requestsFor("b.full") >= 1; }, 30s))
        << "the download never began";
    std::this_thread::sleep_for(4s);
    server->stop();
    const auto error = newWindowOf(bar->pid(), known, 60s);
    ASSERT_TRUE(error.has_value()) << "no error alert\n" << barLogTail();
    keepPicture(*error, "stopped-server-error");
    ASSERT_TRUE(barLogged("updates: alert \"The update could not be downloaded.\"", 10s))
        << barLogTail();
    const std::string log = textOf(barLog());
    const std::regex said("updates: alert \"The update could not be downloaded\\.\" \"The "
                          "download stopped after [0-9]+\\.[0-9] of 20\\.[0-9] MB; the update "
                          "server closed the connection\\.\"");
    EXPECT_TRUE(std::regex_search(log, said)) << barLogTail();
    EXPECT_EQ(log.find("HTTP 200"), std::string::npos) << barLogTail();
    const auto pressed = std::chrono::steady_clock::now();
    answerWithFirstButton(*error);
    const auto closedIn = std::chrono::steady_clock::now() - pressed;
    std::cout << "the error alert closed "
              << std::chrono::duration_cast<std::chrono::milliseconds>(closedIn).count()
              << " ms after its OK\n";
    EXPECT_LT(closedIn, 5s) << "the alert's OK was not answered at once";
    // One alert only.
    known.insert(*error);
    EXPECT_EQ(newWindowOf(bar->pid(), known, 3s), std::nullopt) << "a second alert followed";
    EXPECT_EQ(fs::read_symlink(root / "current"), fs::path("versions") / versionA);
    EXPECT_EQ(versionNames(), std::set<std::string>{versionA});
    EXPECT_EQ(rootNames(), (std::set<std::string>{"current", "versions"}))
        << "a staging folder was left behind";
    EXPECT_EQ(bar->waitForExit(0ms), std::nullopt) << "A ended";
    ASSERT_EQ(::kill(bar->pid(), SIGTERM), 0);
    EXPECT_EQ(bar->waitForExit(60s), 0) << barLogTail();
}

TEST_F(UpdateX11, ATamperedArchiveShowsTheErrorAndLeavesAAsItWas) {
    installA();
    const auto delta = makeDeltaToB();
    ASSERT_FALSE(delta.bytes.empty());
    // One byte changed after signing, in both ways to B.
    std::string tampered(delta.bytes.begin(), delta.bytes.end());
    tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x01);
    publishB(delta, tampered, tampered);
    const auto digestsOfA = digestsOf(versionFolder(versionA));
    startA();

    const auto offer = checkForUpdatesFromTheStatusMenu();
    ASSERT_TRUE(offer.has_value()) << "no alert followed \"Check for Updates…\"";
    auto known = visibleWindowsOf(bar->pid());
    answerWithFirstButton(*offer);
    known.erase(*offer);
    const auto error = newWindowOf(bar->pid(), known, 300s);
    ASSERT_TRUE(error.has_value()) << "no error alert";
    keepPicture(*error, "tampered-error");
    EXPECT_TRUE(barLogged("updates: error 3001:", 10s)) << "the alert is not the archive's";
    EXPECT_GE(requestsFor("b.delta") + requestsFor("b.full"), 1) << "nothing was downloaded";
    EXPECT_EQ(fs::read_symlink(root / "current"), fs::path("versions") / versionA);
    EXPECT_EQ(versionNames(), std::set<std::string>{versionA});
    EXPECT_EQ(rootNames(), (std::set<std::string>{"current", "versions"}))
        << "a staging folder was left behind";
    EXPECT_EQ(digestsOf(versionFolder(versionA)), digestsOfA) << "A's folder changed";
    answerWithFirstButton(*error);
    EXPECT_EQ(bar->waitForExit(0ms), std::nullopt) << "A ended";
    ASSERT_EQ(::kill(bar->pid(), SIGTERM), 0);
    EXPECT_EQ(bar->waitForExit(60s), 0);
}

} // namespace
} // namespace vorlane
