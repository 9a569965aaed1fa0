// A program the live-desktop tests start: its output read line by line with a time limit, and
// the process ended and reaped when the test is done with it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// Where the child's stderr goes: to the test's own, or into the lines readLine() reads.
enum class ChildErrors { passedThrough, readAsOutput };

class ChildProcess {
public:
    // Starts `arguments[0]` (searched on PATH) with the rest as its arguments; stdout is read
    // through readLine(), stderr passes through unless `errors` asks for it there too.
    explicit ChildProcess(std::vector<std::string> arguments,
                          ChildErrors errors = ChildErrors::passedThrough);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // The next line of output, waiting at most `limit`; absent on time-out or end of output.
    std::optional<std::string> readLine(std::chrono::milliseconds limit);
    // Waits at most `limit` for the process to end; its exit status, absent when it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
    std::optional<int> status_;
};

// A test client, `program` started with `arguments`, that says "window <number>" once its window
// is shown: the process, and the window's number once it said it.
struct AnnouncedWindow {
    AnnouncedWindow(std::string program, std::vector<std::string> arguments)
        : process((arguments.insert(arguments.begin(), std::move(program)),
                   std::make_unique<ChildProcess>(std::move(arguments)))) {
        const auto line = process->readLine(std::chrono::seconds(10));
        if (line && line->starts_with("window ")) {
            window = line->substr(7);
        }
    }
    std::unique_ptr<ChildProcess> process;
    std::optional<std::string> window;
};

// Whether the X server shows the window now (mapped, and every ancestor too), read by xwininfo.
// Runs a command (xdotool, wmctrl) to its end, at most `limit`: whether it ended with status 0.
bool runToEnd(std::vector<std::string> arguments,
              std::chrono::milliseconds limit = std::chrono::seconds(10));

// Input sent to a window before then lands on whatever lies beneath it.
bool windowViewable(std::uint64_t window);

// The window the window manager framed a client window in (its parent, read by xwininfo);
// absent when it has none but the root, or the window is gone. A window being minimized is
// drawn on its way to its icon until the frame is unmapped.
std::optional<std::uint64_t> frameWindow(std::uint64_t window);

} // namespace vorlane::test_support
