// What one extension's proxy of a host service handed out: the tokens of the registrations it
// admitted, its gate, and whether it still admits anything. It lets the activation that looked
// the service up withdraw those registrations with its own, and keeps a proxy that outlived its
// activation from registering again.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane {

// Main thread only. Held by std::shared_ptr (see create()) because the tokens it hands out
// refer to it weakly.
class ProxyRegistrations final : public std::enable_shared_from_this<ProxyRegistrations> {
public:
    static std::shared_ptr<ProxyRegistrations> create();

    ProxyRegistrations(const ProxyRegistrations&) = delete;
    ProxyRegistrations& operator=(const ProxyRegistrations&) = delete;

    // Goes from false to true once and never back.
    bool violated() const { return violated_; }
    void markViolated() { violated_ = true; }

    // Whether the proxy still admits registrations.
    bool isOpen() const { return open_; }
    // From now on every registration is refused.
    void close() { open_ = false; }

    // Keeps `registration` (a token of the proxied registry) and returns the token to hand to
    // the extension: disposing it ends the registration and forgets it here. Either way the
    // registration ends once, however often it is disposed. Throws std::invalid_argument for a
    // null token.
    std::shared_ptr<platform::Disposable> keep(std::shared_ptr<platform::Disposable> registration);

    // Ends every kept registration, newest first, and forgets them. Tokens already handed out
    // then dispose to nothing.
    void disposeAll();

    // How many kept registrations are still live.
    std::size_t liveCount() const { return kept_.size(); }

private:
    class HandedToken;
    struct Kept {
        std::uint64_t serial;
        std::shared_ptr<platform::Disposable> registration;
    };

    ProxyRegistrations() = default;
    void forget(std::uint64_t serial);

    bool violated_ = false;
    bool open_ = true;
    std::uint64_t nextSerial_ = 0;
    std::vector<Kept> kept_;
};

} // namespace vorlane
