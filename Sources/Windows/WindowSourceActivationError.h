// What the activation of a window-chain extension throws when a host service it needs is missing
// or of another kind. It carries the service's key and no sentence of its own.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vorlane {

class WindowSourceActivationError : public std::exception {
public:
    static WindowSourceActivationError missingService(std::string key) {
        return WindowSourceActivationError(std::move(key));
    }

    // The host-service key that was missing or of another kind.
    const std::string& serviceKey() const { return serviceKey_; }
    const char* what() const noexcept override { return message_.c_str(); }

    bool operator==(const WindowSourceActivationError& other) const {
        return serviceKey_ == other.serviceKey_;
    }

private:
    explicit WindowSourceActivationError(std::string key)
        : serviceKey_(std::move(key)), message_("missingService(" + serviceKey_ + ")") {}

    std::string serviceKey_;
    std::string message_;
};

} // namespace vorlane
