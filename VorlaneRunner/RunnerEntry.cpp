// The runner program's entry over the platform's application object.
#include "VorlaneRunner/RunnerEntry.h"

#include "Hosting/Trust/DetachedSignatureReader.h"
#include "Hosting/Trust/ShippedAnchor.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainLoop.h"
#include "VorlaneRunner/RunnerConnections.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

namespace vorlane {

// Turns the command line into an exit status: arguments are parsed first, then the main loop runs
// with the connections living inside it. The loop ends through quitMainLoop, called when the last
// connection closes, when the idle limit finds none accepted, or when listening fails.
std::optional<RunnerArguments> parseRunnerArguments(int argc, char* argv[]) {
    RunnerArguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string_view word = argv[index];
        // The bound is checked before the path is read: with "--listen" as the last word, index 1
        // and argc 2 give 2 >= 2, and the parse ends before ++index would step past the arguments.
        if (word != "--listen" || arguments.listenPath || index + 1 >= argc) {
            return std::nullopt;
        }
        arguments.listenPath = std::string(argv[++index]);
        if (arguments.listenPath->empty()) {
            return std::nullopt;
        }
    }
    return arguments;
}

int serveRunnerSocket(const std::string& socketPath, platform::Duration idleLimit) {
    // Declared outside the loop because the start, idle and shutdown callbacks all share it by
    // reference.
    std::unique_ptr<RunnerConnections> connections;
    return platform::runMainLoop(
        [&](platform::Executor& executor) {
            try {
                connections = std::make_unique<RunnerConnections>(
                    socketPath, std::make_shared<const DetachedSignatureReader>(shippedAnchorKey),
                    [] { platform::quitMainLoop(0); });
            } catch (const std::exception& error) {
                std::fprintf(stderr, "VorlaneRunner: cannot listen at %s: %s\n", socketPath.c_str(),
                             error.what());
                platform::quitMainLoop(1);
                // Returning here keeps the idle timer from being scheduled for a runner that is
                // already quitting with 1.
                return;
            }
            (void)executor.schedule(idleLimit, [&connections] {
                // Tests the running total, not the open count, so one connection at any time
                // before the limit turns this single check into a no-op.
                if (connections && connections->acceptedCount() == 0) {
                    platform::quitMainLoop(0);
                }
            });
        },
        // The services, their extensions and the socket go while the executor is still there
        // for whatever they hand it on the way out.
        [&connections] { connections.reset(); });
}

int runRunnerProgram(int argc, char* argv[]) {
    const auto arguments = parseRunnerArguments(argc, argv);
    // Rejected before the application object exists, so a bad command line costs no platform
    // start-up.
    if (!arguments) {
        std::fprintf(stderr, "usage: VorlaneRunner --listen <socket path>\n");
        return 2;
    }
    const platform::CoreApplication application(argc, argv, "VorlaneRunner");
    if (!arguments->listenPath) {
        return platform::runMainLoop([](platform::Executor&) { platform::quitMainLoop(0); });
    }
    return serveRunnerSocket(*arguments->listenPath, kRunnerIdleLimit);
}

} // namespace vorlane
