// One end of a service link to another process: requests either way, each answered once by the
// other end's handler, until the link is lost or closed.
#pragma once

#include "Platform/Ipc/ServiceFrame.h"
#include "Platform/Scheduling/Task.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform {

// Main thread only.
class ServiceConnection {
public:
    // Answers a request of the other end: its method and data in, the reply's data out. A
    // handler that fails is answered with empty data, so every request gets exactly one reply.
    using RequestHandler = std::function<Task<ServiceBytes>(std::string method, ServiceBytes data)>;

    virtual ~ServiceConnection() = default;

    // Sends a request and answers the other end's reply data. Nothing when the link is lost
    // before the reply comes (or was lost already), and when the request is too long for a
    // frame. Replies may come in any order; each reaches its own request.
    virtual Task<std::optional<ServiceBytes>> request(std::string method, ServiceBytes data) = 0;

    // Serves the other end's requests from now on; without a handler they are answered with
    // empty data. Dropped when the link ends.
    virtual void setRequestHandler(RequestHandler handler) = 0;

    // Called once, on the main thread, when the link is lost (the other end closed it or went
    // away, sent a malformed frame, or could not be reached) or closed with invalidate(); set
    // after that, it is called on the next turn of the main executor. Not called when the
    // connection is destroyed first.
    virtual void setInvalidationHandler(std::function<void()> handler) = 0;

    // Closes the link: every waiting request ends with nothing, requests of the other end in
    // progress are cancelled and left unanswered, and the invalidation handler is called.
    // Does nothing once the link has ended.
    virtual void invalidate() = 0;

    virtual bool isValid() const = 0;

    // The user the other end runs as, once it is connected.
    virtual std::optional<uid_t> peerUserId() const = 0;
};

} // namespace vorlane::platform
