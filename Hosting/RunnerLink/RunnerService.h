// What the runner program exports on each connection: the set-up that loads the connection's one
// extension image, then one JSON exchange per request, with a fallback answer in place of anything
// it cannot read or write.
#pragma once

#include "Engine/Trust/SignatureReader.h"
#include "Hosting/RunnerLink/LinkMessage.h"
#include "Hosting/RunnerLink/RunnerCore.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only, like its core. Either empty (no core, no image) or loaded; loaded is final.
// The service owns its image: once it is destroyed and no exchange is still running, it lets go
// of the core (and with it the extension, its sources and decorations) and then closes the image.
// An exchange still running keeps both until it ends.
class RunnerService final {
public:
    // An empty service; set-up reads image signatures with `signatureReader`, and the extension
    // it loads reaches the host's services over `hostServices` (finds none without one). Throws
    // std::invalid_argument for a null reader.
    explicit RunnerService(std::shared_ptr<const SignatureReader> signatureReader,
                           std::shared_ptr<HostServiceTransport> hostServices = nullptr);
    // A loaded service over a core with no image of its own; set-up then answers true at once.
    // Throws std::invalid_argument for a null core.
    explicit RunnerService(std::shared_ptr<RunnerCore> core);

    RunnerService(const RunnerService&) = delete;
    RunnerService& operator=(const RunnerService&) = delete;
    ~RunnerService();

    // Loads the extension image at the path. A loaded service answers true without looking at the
    // path. Otherwise true once the image's extension is ready; false when it is not (the loader
    // has closed the image again), and the service stays empty, so a later set-up may succeed.
    // Runs to its end without suspending.
    platform::Task<bool> setup(std::string imagePath);

    bool isLoaded() const;

    // Order bytes in (a JSON array of OrderedItem), item bytes out (a JSON array of
    // WireSourceItem). Bytes that do not read as an order, an empty service, and items that
    // cannot be written are all answered with an empty array.
    platform::Task<LinkBytes> poll(LinkBytes order);

    // CapabilityInvocation bytes in, CapabilityInvocationResult bytes out. Bytes that do not read
    // as an invocation, an empty service, and a result that cannot be written are answered with
    // absent; with zero bytes should even that not be written.
    platform::Task<LinkBytes> invoke(LinkBytes invocation);

    // The identifiers of the loaded extension's decorations, as a JSON array of strings: empty
    // for an empty service. The host decorates through the runner only when there are some.
    LinkBytes decorationIDs() const;

    // DecorationRequest bytes in, WireDecorationResult bytes out: the request's attributes with
    // the core's decorations applied and the traits they inject. Bytes that do not read as a
    // request, and a result that cannot be written, are answered with the empty message; an
    // empty service answers the attributes unchanged and no traits.
    LinkBytes decorate(const LinkBytes& request) const;

private:
    struct Loaded;

    std::shared_ptr<const SignatureReader> signatureReader_;
    std::shared_ptr<HostServiceTransport> hostServices_;
    std::shared_ptr<Loaded> loaded_;
};

} // namespace vorlane
