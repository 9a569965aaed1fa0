// The shared core of the registries that unite the contributions of several extensions: a list
// of registrations in arrival order, each under a token that is never reused, and a removal
// token per registration that withdraws exactly that one.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane {

// Main-thread owned. Held by std::shared_ptr because its removal tokens refer to it weakly:
// a token disposed after the registry is gone does nothing.
template <class Payload>
class UnionRegistry final : public std::enable_shared_from_this<UnionRegistry<Payload>> {
public:
    struct Registration {
        std::int64_t token;
        Payload payload;
    };

    // `name` labels the main-thread check of its removals ("InputBindingUnionRegistry.dispose");
    // it must be a string literal or otherwise outlive the registry.
    static std::shared_ptr<UnionRegistry> create(const char* name) {
        return std::shared_ptr<UnionRegistry>(new UnionRegistry(name));
    }

    UnionRegistry(const UnionRegistry&) = delete;
    UnionRegistry& operator=(const UnionRegistry&) = delete;

    // Appends the payload under the next token; nothing is compared with earlier registrations.
    // The returned token removes this registration once, on the main thread, keeping the order
    // of the others; disposing it again, or after the registry is gone, does nothing.
    std::shared_ptr<platform::Disposable> add(Payload payload) {
        const std::int64_t token = nextToken_;
        registrations_.push_back(Registration{token, std::move(payload)});
        ++nextToken_;
        return platform::makeRegistryToken<UnionRegistry>(
            this->weak_from_this(), [token](UnionRegistry& registry) { registry.remove(token); });
    }

    // The live registrations, earliest first.
    const std::vector<Registration>& registrations() const { return registrations_; }
    // The token the next registration will take: 0 for a new registry, one more after every
    // registration, never lowered by a removal.
    std::int64_t nextToken() const { return nextToken_; }

    // The payloads of the live registrations, earliest first, copied afresh.
    std::vector<Payload> payloads() const {
        std::vector<Payload> result;
        result.reserve(registrations_.size());
        for (const auto& registration : registrations_) {
            result.push_back(registration.payload);
        }
        return result;
    }

private:
    explicit UnionRegistry(const char* name) : name_(name) {}

    void remove(std::int64_t token) {
        platform::assertMainThread(name_);
        std::erase_if(registrations_, [token](const Registration& registration) {
            return registration.token == token;
        });
    }

    const char* name_;
    std::vector<Registration> registrations_;
    std::int64_t nextToken_ = 0;
};

} // namespace vorlane
