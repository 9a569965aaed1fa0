// The bar program's first complete picture, read from a real X server with a window manager
// (scripts/with-x11-desktop) beside one xterm, in a fresh user's folders: the bar is started, its
// window waited for, and its pixels read from the server until they stand still for a second.
// That picture must show what the bar showed before its start was reordered: the same size, and
// the same items, icons and marks in the same places, pixel for pixel but for a few pixels' worth
// of smoothing; an item drawn with its stand-in, a missing mark or an item out of place differs
// in hundreds. The reference (tests/Fixtures/FirstPicture/default-bar.ppm) was read this way from
// the bar as it was; VORLANE_FIRST_PICTURE_BAR names another bar program to read, and
// VORLANE_FIRST_PICTURE_WRITE a file the picture read is written to, for a new reference.
// A bar whose saved configuration stands it on another edge than the default shows there from
// its first frame: every frame the server draws while it starts is read from the server's
// screen file (tests/PlatformX11/ServerFramebuffer.h), and none may show the bar at the default
// edge first. A second start in the same folders shows the icons the first kept, which must be the
// very picture the first drew, and its bar at the frame the first one's settled at from its
// first map.
#include "Platform/X11/XcbConnection.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/ProcessWindows.h"
#include "tests/PlatformX11/ServerFramebuffer.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
using platform::x11::XcbConnection;
using test_support::ChildProcess;
using test_support::viewableWindowsOf;

// A picture as rows of RGB bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool operator==(const Picture&) const = default;
};

std::optional<Picture> readPortablePixmap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    Picture picture;
    int maximum = 0;
    if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" ||
        maximum != 255 || picture.width <= 0 || picture.height <= 0) {
        return std::nullopt;
    }
    in.get();
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    if (!in.read(reinterpret_cast<char*>(picture.rgb.data()),
                 static_cast<std::streamsize>(picture.rgb.size()))) {
        return std::nullopt;
    }
    return picture;
}

void writePortablePixmap(const std::filesystem::path& file, const Picture& picture) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()),
              static_cast<std::streamsize>(picture.rgb.size()));
}

// What the screen shows over the rectangle, as the server has it (24-bit, 32 bits a pixel).
std::optional<Picture> screenPixels(XcbConnection& connection, const platform::Rect& area) {
    Picture picture;
    picture.width = static_cast<int>(area.size.width);
    picture.height = static_cast<int>(area.size.height);
    auto* reply = xcb_get_image_reply(
        connection.xcb(),
        xcb_get_image(connection.xcb(), XCB_IMAGE_FORMAT_Z_PIXMAP, connection.root(),
                      static_cast<std::int16_t>(area.origin.x),
                      static_cast<std::int16_t>(area.origin.y),
                      static_cast<std::uint16_t>(picture.width),
                      static_cast<std::uint16_t>(picture.height), ~0u),
        nullptr);
    if (!reply) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply));
    const std::uint8_t* data = xcb_get_image_data(reply);
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    if (length < pixels * 4) {
        std::free(reply);
        return std::nullopt;
    }
    picture.rgb.reserve(pixels * 3);
    for (std::size_t index = 0; index < pixels; ++index) {
        // Blue, green, red, unused.
        picture.rgb.push_back(data[index * 4 + 2]);
        picture.rgb.push_back(data[index * 4 + 1]);
        picture.rgb.push_back(data[index * 4]);
    }
    std::free(reply);
    return picture;
}

// How many pixels differ in some channel by more than smoothing would move it.
std::size_t differingPixels(const Picture& one, const Picture& other) {
    std::size_t differing = 0;
    for (std::size_t index = 0; index + 2 < one.rgb.size(); index += 3) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(int(one.rgb[index + channel]) - int(other.rgb[index + channel])) > 24) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

class FirstPictureX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            std::filesystem::create_directories(scratch.path() / name);
            std::filesystem::permissions(scratch.path() / name, std::filesystem::perms::owner_all);
            ::setenv(name, (scratch.path() / name).c_str(), 1);
        }
        ::unsetenv("VORLANE_DEBUG");
        connection = XcbConnection::open(nullptr);
        ASSERT_NE(connection, nullptr);
    }

    // The xterm the bar shows beside its own items, once its window shows; none when it never
    // showed within 20 seconds.
    std::unique_ptr<ChildProcess> showTerminal() {
        auto terminal = std::make_unique<ChildProcess>(
            std::vector<std::string>{"xterm", "-geometry", "80x20+40+40"});
        const auto limit = Clock::now() + 20s;
        while (
            viewableWindowsOf(*connection, static_cast<std::uint32_t>(terminal->pid())).empty()) {
            if (Clock::now() >= limit) {
                return nullptr;
            }
            std::this_thread::sleep_for(20ms);
        }
        return terminal;
    }

    test_support::ScratchFolder scratch{"vorlane-first-picture"};
    std::unique_ptr<XcbConnection> connection;
};

// Starts the bar and reads what `read` reads of it every `every` until that has stood still for a
// second, within a minute; each reading unlike the one before it is handed to `changed`. The bar
// is then ended as Ctrl-C would. Absent when it never stood still; a reading of nothing (no
// single window of the bar to read) starts the second afresh.
template <class Reading>
std::optional<Reading>
untilStill(const std::string& program, Clock::duration every,
           const std::function<std::optional<Reading>(std::uint32_t pid)>& read,
           const std::function<void(const Reading&)>& changed = {}) {
    ChildProcess bar({program});
    const auto pid = static_cast<std::uint32_t>(bar.pid());
    std::optional<Reading> settled;
    std::optional<Reading> last;
    auto still = Clock::now();
    const auto limit = Clock::now() + 60s;
    while (!settled && Clock::now() < limit) {
        std::this_thread::sleep_for(every);
        auto reading = read(pid);
        if (!reading || !last || !(*reading == *last)) {
            if (reading && changed) {
                changed(*reading);
            }
            last = std::move(reading);
            still = Clock::now();
        } else if (Clock::now() - still >= 1s) {
            settled = last;
        }
    }
    ::kill(bar.pid(), SIGINT);
    EXPECT_TRUE(bar.waitForExit(20s));
    return settled;
}

// The bar's picture once it has stood still for a second, read every tenth of one.
std::optional<Picture> settledPictureOf(XcbConnection& connection, const std::string& program) {
    return untilStill<Picture>(program, 100ms, [&](std::uint32_t pid) -> std::optional<Picture> {
        const auto windows = viewableWindowsOf(connection, pid);
        return windows.size() == 1 ? screenPixels(connection, windows.front()) : std::nullopt;
    });
}

// The first start draws its icons from their files and keeps them; the next start shows the
// kept ones, which must be the very same picture.
TEST_F(FirstPictureX11, TheDefaultBarShowsTheItemsIconsAndMarksItShowedBefore) {
    const auto terminal = showTerminal();
    ASSERT_TRUE(terminal) << "the xterm never showed";
    const auto reference = readPortablePixmap(VORLANE_FIRST_PICTURE_REFERENCE);
    ASSERT_TRUE(reference) << "no reference picture at " << VORLANE_FIRST_PICTURE_REFERENCE;
    const char* other = std::getenv("VORLANE_FIRST_PICTURE_BAR");
    const auto keptIcons = scratch.path() / "XDG_CACHE_HOME" / "Vorlane" / "Icons";

    for (const char* start : {"a first start, drawing its icons", "a start with icons kept"}) {
        SCOPED_TRACE(start);
        const auto settled = settledPictureOf(*connection, other ? other : VORLANE_PROGRAM_PATH);
        ASSERT_TRUE(settled) << "the bar's picture never stood still for a second within a minute";
        if (const char* write = std::getenv("VORLANE_FIRST_PICTURE_WRITE")) {
            writePortablePixmap(write, *settled);
        }
        ASSERT_EQ(settled->width, reference->width);
        ASSERT_EQ(settled->height, reference->height);
        // An icon the size of the bar's items drawn otherwise (its stand-in, or nothing) differs
        // in well over a thousand pixels; a running mark or a window's outline in a desktop's
        // thumbnail in dozens.
        EXPECT_LE(differingPixels(*settled, *reference), 12u);
        std::error_code none;
        EXPECT_FALSE(std::filesystem::is_empty(keptIcons, none) || none)
            << "the icons drawn are kept for the next start";
    }
}

// The bytes the screen shows over the rectangle, row after row.
std::vector<std::uint8_t> framebufferPixels(const test_support::ServerFramebuffer& screen,
                                            const platform::Rect& area) {
    const auto pixel = screen.pixelBytes();
    const int left = std::clamp(static_cast<int>(area.origin.x), 0, screen.width());
    const int right =
        std::clamp(static_cast<int>(area.origin.x + area.size.width), 0, screen.width());
    const int top = std::clamp(static_cast<int>(area.origin.y), 0, screen.height());
    const int bottom =
        std::clamp(static_cast<int>(area.origin.y + area.size.height), 0, screen.height());
    std::vector<std::uint8_t> bytes;
    for (int y = top; y < bottom; ++y) {
        const auto* row = screen.row(y) + pixel * left;
        bytes.insert(bytes.end(), row, row + pixel * (right - left));
    }
    return bytes;
}

std::optional<std::filesystem::path> fileNamed(const std::filesystem::path& folder,
                                               const std::string& name) {
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, unreadable)) {
        if (entry.path().filename() == name) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Until a window of the process is viewable, within the limit: where it stands.
std::optional<platform::Rect> shownWindow(XcbConnection& connection, const ChildProcess& program,
                                          const std::function<void()>& whileWaiting = {}) {
    const auto limit = Clock::now() + 60s;
    while (Clock::now() < limit) {
        if (whileWaiting) {
            whileWaiting();
        }
        const auto windows =
            viewableWindowsOf(connection, static_cast<std::uint32_t>(program.pid()));
        if (windows.size() == 1) {
            return windows.front();
        }
        std::this_thread::sleep_for(whileWaiting ? 100us : 20ms);
    }
    return std::nullopt;
}

// Where the bar's window stands once it has stood still for a second, with every frame it stood
// at on the way, read as often as the server answers.
struct FramesOnTheWay {
    std::vector<platform::Rect> seen;
    std::optional<platform::Rect> settled;
};

FramesOnTheWay framesUntilSettled(XcbConnection& connection, const std::string& program) {
    FramesOnTheWay frames;
    frames.settled = untilStill<platform::Rect>(
        program, 100us,
        [&](std::uint32_t pid) -> std::optional<platform::Rect> {
            const auto windows = viewableWindowsOf(connection, pid);
            return windows.size() == 1 ? std::optional(windows.front()) : std::nullopt;
        },
        [&](const platform::Rect& frame) { frames.seen.push_back(frame); });
    return frames;
}

// A first start lays its bar out before it has measured its items and grows it as they come in;
// the next start in the same folders keeps the length they settled at, so its bar is shown at
// that frame from its first map and the window manager never has to resize it on the way.
TEST_F(FirstPictureX11, ASecondStartShowsItsBarAtTheFrameItsItemsSettledAtBefore) {
    const auto terminal = showTerminal();
    ASSERT_TRUE(terminal) << "the xterm never showed";
    const char* other = std::getenv("VORLANE_FIRST_PICTURE_BAR");
    const std::string program = other ? other : VORLANE_PROGRAM_PATH;
    const auto first = framesUntilSettled(*connection, program);
    ASSERT_TRUE(first.settled) << "the first start's bar never stood still within a minute";
    const auto second = framesUntilSettled(*connection, program);
    ASSERT_TRUE(second.settled) << "the second start's bar never stood still within a minute";
    EXPECT_EQ(*second.settled, *first.settled) << "the same items, the same bar";
    ASSERT_FALSE(second.seen.empty());
    for (std::size_t index = 0; index < second.seen.size(); ++index) {
        const auto& frame = second.seen[index];
        EXPECT_EQ(frame, *second.settled)
            << "frame " << index + 1 << " of " << second.seen.size() << " shown: " << frame.origin.x
            << "," << frame.origin.y << " " << frame.size.width << "x" << frame.size.height;
    }
}

TEST_F(FirstPictureX11, ABarSavedOnTheLeftEdgeIsNeverDrawnAtTheDefaultEdgeFirst) {
    const char* framebufferFile = std::getenv("VORLANE_X11_FRAMEBUFFER");
    ASSERT_NE(framebufferFile, nullptr) << "run through scripts/with-x11-desktop";
    const auto screen = test_support::ServerFramebuffer::open(framebufferFile);
    ASSERT_NE(screen, nullptr) << "the X server keeps no screen file at " << framebufferFile;
    const char* other = std::getenv("VORLANE_FIRST_PICTURE_BAR");
    const std::string program = other ? other : VORLANE_PROGRAM_PATH;

    // A first start saves the default configuration, and shows where the default bar stands.
    std::optional<platform::Rect> defaultFrame;
    {
        ChildProcess first({program});
        defaultFrame = shownWindow(*connection, first);
        // Where it stands once its items are in: the panel grows with them.
        for (auto still = Clock::now(); defaultFrame && Clock::now() - still < 1s;) {
            std::this_thread::sleep_for(50ms);
            const auto windows =
                viewableWindowsOf(*connection, static_cast<std::uint32_t>(first.pid()));
            if (windows.size() == 1 && windows.front() != *defaultFrame) {
                defaultFrame = windows.front();
                still = Clock::now();
            }
        }
        ::kill(first.pid(), SIGINT);
        EXPECT_TRUE(first.waitForExit(20s));
    }
    ASSERT_TRUE(defaultFrame) << "the first start showed no window within a minute";
    ASSERT_GT(defaultFrame->size.width, defaultFrame->size.height) << "the default is horizontal";
    const auto saved = fileNamed(scratch.path(), "config.vorlanepreset");
    ASSERT_TRUE(saved) << "the first start saved no configuration";
    nlohmann::json configuration;
    {
        std::ifstream in(*saved);
        configuration = nlohmann::json::parse(in);
    }
    configuration["config"]["chrome"]["orientation"] = {{"vertical", nlohmann::json::object()}};
    configuration["config"]["chrome"]["crossSide"] = {{"start", nlohmann::json::object()}};
    std::ofstream(*saved) << configuration.dump();

    // The default frame's area as the desktop shows it with no bar, then every picture the
    // server draws there while the bar starts, until it has stood a second where it stands.
    const auto empty = framebufferPixels(*screen, *defaultFrame);
    std::vector<std::vector<std::uint8_t>> drawn;
    ChildProcess bar({program});
    const auto record = [&] {
        auto now = framebufferPixels(*screen, *defaultFrame);
        if (now != (drawn.empty() ? empty : drawn.back())) {
            drawn.push_back(std::move(now));
        }
    };
    const auto shown = shownWindow(*connection, bar, record);
    const auto settled = Clock::now() + 1s;
    while (Clock::now() < settled) {
        record();
        std::this_thread::sleep_for(100us);
    }
    const auto standing = viewableWindowsOf(*connection, static_cast<std::uint32_t>(bar.pid()));
    ::kill(bar.pid(), SIGINT);
    EXPECT_TRUE(bar.waitForExit(20s));
    ASSERT_TRUE(shown) << "the bar showed no window within a minute";
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_LE(standing.front().origin.x, 12.0) << "the saved edge is the left one";
    EXPECT_GT(standing.front().size.height, standing.front().size.width);

    // Over the default frame, outside where the bar stands now, nothing was ever drawn.
    const auto pixel = screen->pixelBytes();
    const int left = static_cast<int>(defaultFrame->origin.x);
    const int width = static_cast<int>(defaultFrame->size.width);
    const auto& now = standing.front();
    std::size_t framesAtTheDefaultEdge = 0;
    for (const auto& picture : drawn) {
        std::size_t differing = 0;
        for (std::size_t index = 0; index * pixel < picture.size(); ++index) {
            const double x = left + static_cast<double>(index % width);
            const double y = defaultFrame->origin.y + static_cast<double>(index / width);
            const bool underTheBar = x >= now.origin.x && x < now.origin.x + now.size.width &&
                                     y >= now.origin.y && y < now.origin.y + now.size.height;
            if (!underTheBar && std::memcmp(picture.data() + index * pixel,
                                            empty.data() + index * pixel, pixel) != 0) {
                ++differing;
            }
        }
        // A bar's worth of pixels, not a pointer's.
        if (differing > 400) {
            ++framesAtTheDefaultEdge;
        }
    }
    EXPECT_EQ(framesAtTheDefaultEdge, 0u)
        << "of " << drawn.size() << " pictures drawn over the default frame";
}

} // namespace
} // namespace vorlane
