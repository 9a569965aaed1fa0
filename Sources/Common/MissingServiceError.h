// What a source extension's activation throws when a host service it needs is missing or of
// another kind: one error type per extension, each carrying the service's key and no sentence of
// its own, and the lookup that throws it.
#pragma once

#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/HostService.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane {

// `Tag` only tells the extensions' errors apart, so a caller catches the one it expects.
template <class Tag> class MissingServiceError : public std::exception {
public:
    static MissingServiceError missingService(std::string key) {
        return MissingServiceError(std::move(key));
    }

    // The host-service key that was missing or of another kind.
    const std::string& serviceKey() const { return serviceKey_; }
    const char* what() const noexcept override { return message_.c_str(); }

    bool operator==(const MissingServiceError& other) const {
        return serviceKey_ == other.serviceKey_;
    }

private:
    explicit MissingServiceError(std::string key)
        : serviceKey_(std::move(key)), message_("missingService(" + serviceKey_ + ")") {}

    std::string serviceKey_;
    std::string message_;
};

// The service published under `key` as a T; throws Error::missingService(key) when nothing is
// published there or it is no T.
template <class T, class Error>
std::shared_ptr<T> requireHostService(ExtensionContext& context, std::string_view key) {
    const std::string name(key);
    auto service = hostServiceAs<T>(context.service(name));
    if (!service) {
        throw Error::missingService(name);
    }
    return service;
}

} // namespace vorlane
