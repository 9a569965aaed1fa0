// vorlane-feed-server: serves a folder (a feed, its signature and its archives) on 127.0.0.1 at a
// port the system picks, or the one --port names (the feed address an install was given), until
// it is interrupted. Its first line names the address, so a script
// can read it before pointing an updater at it; each request is logged on standard error.
#include "Platform/Net/LoopbackFeedServer.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <pthread.h>
#include <signal.h>

namespace {

// Turns the command line into an Options value, sets up a loopback server from it, and keeps the
// process alive until an ending signal arrives. Parsing finishes before a server exists, so a bad
// argument ends the run with status 2 and nothing listening. The main thread blocks the ending
// signals and hands over the settings before it starts the server, then announces the address and
// waits. Requests are answered by the server's own code meanwhile; the only code here that runs
// for them is the log callback.
constexpr std::string_view usage =
    "usage: vorlane-feed-server [--port PORT] [--not-found PATH]... [--hold PATH]... [--hold-all]\n"
    "                           [--throttle BYTES_PER_SECOND] [--quiet] FOLDER\n"
    "Serves FOLDER on 127.0.0.1 at a port the system picks, until interrupted.\n"
    "  --port PORT       listen at PORT instead (the port of the --feed address an install has)\n"
    "  --not-found PATH  answer 404 for PATH (relative to FOLDER) although it exists\n"
    "  --hold PATH       hold connections asking for PATH open, never answered\n"
    "  --hold-all        hold every connection open, never answered\n"
    "  --throttle N      send each answer's body at N bytes per second\n"
    "  --quiet           log no requests on standard error\n";

// The defaults stand for options not given: port 0 leaves the choice to the system, and throttle 0
// means no rate was asked for. Both path sets hold text in the form servedPath returns.
struct Options {
    std::filesystem::path folder;
    std::set<std::string> notFound;
    std::set<std::string> held;
    bool holdAll = false;
    std::uint64_t throttle = 0;
    std::uint16_t port = 0;
    bool quiet = false;
};

// Accepts plain decimal digits only. Text such as "12k" stops the conversion before the end and is
// refused, as are an empty value, a sign, and a number too large for 64 bits. Zero is refused too,
// because Options uses it for an option that was not given.
std::optional<std::uint64_t> parseCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

// A path as the server counts it: relative to the folder, without a leading "/".
std::string servedPath(std::string_view path) {
    // Strips every leading slash, so "//a/feed.json" becomes "a/feed.json"; nothing else is
    // normalised, and "./feed.json" stays as typed.
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

// The options, or none after a complaint on standard error.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    // Kept apart from options.folder so that a second folder, or none at all, can be told from a
    // first one.
    std::optional<std::filesystem::path> folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes the next argument and moves the loop's index past it, so call it once per option.
        // Whatever follows is taken as the value, even text that begins with a dash.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                std::cerr << "vorlane-feed-server: " << argument << " needs a value\n";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            std::exit(0);
        } else if (argument == "--not-found") {
            const auto path = value();
            if (!path) {
                return std::nullopt;
            }
            options.notFound.insert(servedPath(*path));
        } else if (argument == "--hold") {
            const auto path = value();
            if (!path) {
                return std::nullopt;
            }
            options.held.insert(servedPath(*path));
        } else if (argument == "--hold-all") {
            options.holdAll = true;
        } else if (argument == "--throttle") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            const auto rate = parseCount(*text);
            if (!rate) {
                std::cerr << "vorlane-feed-server: --throttle takes a whole number of bytes per "
                             "second above 0, not \""
                          << *text << "\"\n";
                return std::nullopt;
            }
            options.throttle = *rate;
        } else if (argument == "--port") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            const auto port = parseCount(*text);
            // The range is checked on the 64-bit value, before the cast below narrows it: 65536
            // would otherwise wrap to 0 and silently mean a port the system picks.
            if (!port || *port > 65535) {
                std::cerr << "vorlane-feed-server: --port takes a port from 1 to 65535, not \""
                          << *text << "\"\n";
                return std::nullopt;
            }
            options.port = static_cast<std::uint16_t>(*port);
        } else if (argument == "--quiet") {
            // This branch and those above must come before the dash test, which refuses whatever
            // option they did not match. A folder whose name begins with a dash has to be written
            // as "./-name".
            options.quiet = true;
        } else if (argument.starts_with("-")) {
            std::cerr << "vorlane-feed-server: unknown option " << argument << "\n" << usage;
            return std::nullopt;
        } else if (folder) {
            std::cerr << "vorlane-feed-server: one folder only\n" << usage;
            return std::nullopt;
        } else {
            folder = std::filesystem::path(argument);
        }
    }
    if (!folder) {
        std::cerr << usage;
        return std::nullopt;
    }
    std::error_code error;
    // With the error code passed in, a path that is missing or cannot be examined gives false here
    // instead of throwing.
    if (!std::filesystem::is_directory(*folder, error)) {
        std::cerr << "vorlane-feed-server: " << folder->string() << " is not a folder\n";
        return std::nullopt;
    }
    options.folder = *folder;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    // The server's thread inherits the blocked signals, so they reach sigwait below alone.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    // Must come before start, since a thread takes its signal mask from the one that creates it. A
    // signal that arrives during startup stays pending until sigwait collects it.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    vorlane::platform::net::LoopbackFeedServer server(options->folder);
    server.answerNotFound(options->notFound);
    server.holdUnanswered(options->held);
    server.holdEveryRequest(options->holdAll);
    server.setThrottle(options->throttle);
    if (!options->quiet) {
        server.setRequestLog([](const vorlane::platform::net::ServedRequest& request) {
            // One write per line, so lines of the server's thread never interleave.
            std::string line = request.method + " /" + request.path + " ";
            // Status 0 marks a request held without an answer. A line reads like "GET /feed.json
            // 200 512", or "GET /feed.json held".
            line += request.status == 0
                        ? std::string("held")
                        : std::to_string(request.status) + " " + std::to_string(request.bodyLength);
            line += "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        });
    }
    try {
        server.start(options->port);
    } catch (const std::exception& error) {
        std::cerr << "vorlane-feed-server: cannot listen"
                  << (options->port != 0 ? " at port " + std::to_string(options->port) : "") << ": "
                  << error.what() << "\n";
        return 1;
    }
    // Printed only once start has succeeded, when the port is settled. The flush by endl matters
    // when output goes to a pipe, where a waiting script would otherwise not see the line.
    std::cout << "listening on " << server.address() << std::endl;

    int received = 0;
    // Any of the three signals ends the wait, and which one it was makes no difference: the server
    // is stopped and the status is 0.
    sigwait(&ending, &received);
    server.stop();
    return 0;
}
