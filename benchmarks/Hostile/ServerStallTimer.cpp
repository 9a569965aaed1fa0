// Times how long the X server keeps another client waiting: it asks the server the cheapest
// question there is (the input focus) over and over, one round trip at a time, for the seconds
// given as its one argument (10 by default), and prints the longest round trip and how many took
// longer than a frame (16 ms), in milliseconds, and when the longest began, in seconds after
// "ready": "longest=<ms> at=<s> over-a-frame=<n> asked=<n>". A grab
// of the server by another client holds every one of these answers until it ends, so the longest
// round trip bounds from below the longest grab in that time. It prints "ready" once connected,
// and its reading early when interrupted (SIGINT).
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
volatile std::sig_atomic_t interrupted = 0;
}

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "server-stall-timer: cannot reach the X server\n");
        return 2;
    }
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::printf("ready\n");
    std::fflush(stdout);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto begun = Clock::now();
    double longest = 0;
    double longestAt = 0;
    long overAFrame = 0;
    long asked = 0;
    while (Clock::now() < end && interrupted == 0) {
        const auto start = Clock::now();
        const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
            &std::free);
        if (!reply) {
            std::fprintf(stderr, "server-stall-timer: the X server closed the connection\n");
            return 2;
        }
        const double taken =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++asked;
        if (taken > longest) {
            longest = taken;
            longestAt = std::chrono::duration<double>(start - begun).count();
        }
        if (taken > 16.0) {
            ++overAFrame;
        }
    }
    std::printf("longest=%.1f at=%.2f over-a-frame=%ld asked=%ld\n", longest, longestAt, overAFrame,
                asked);
    xcb_disconnect(connection);
    return 0;
}
