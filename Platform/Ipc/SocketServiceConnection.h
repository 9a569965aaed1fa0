// The service link over Unix stream sockets: frames read from the main loop as they arrive,
// written without ever blocking it, and only peers of the expected user kept.
#pragma once

#include "Platform/Ipc/ServiceConnection.h"
#include "Platform/Scheduling/Clock.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

struct ServiceSocketOptions {
    // The user a peer must run as; the process's effective user when empty. Tests put another
    // one here to see a peer of a different user turned away.
    std::function<uid_t()> ownUserId;
    // How long a connection made by path goes on trying while nothing listens there yet (the
    // program that listens may still be starting), on the main executor's clock.
    Duration connectFor = std::chrono::seconds(10);
};

// The effective user of this process, or the options' stand-in.
uid_t expectedPeerUser(const ServiceSocketOptions& options);

// Takes over a connected stream socket (one end of a socketpair, or one a listener accepted)
// and serves it on the main loop. A peer of another user, a socket whose peer cannot be told,
// and a thread without a main loop to watch with (a test that turns a ManualExecutor) give a
// connection that is lost at once. Main thread; needs the main executor.
std::shared_ptr<ServiceConnection> adoptServiceSocket(int descriptor,
                                                      ServiceSocketOptions options = {});

// A connection to the listener at `path`, answered at once: while it is being made, requests
// wait in its outgoing buffer. It tries again on the main executor, a little later each time,
// until options.connectFor has passed; then it is lost like any other. Main thread; needs the
// main executor.
std::shared_ptr<ServiceConnection> connectServiceSocket(std::string path,
                                                        ServiceSocketOptions options = {});

} // namespace vorlane::platform
