// What the activation of a decoration extension throws when the host service it reads is missing
// or of another kind. Each extension has its own type; none carries a sentence of its own.
#pragma once

#include <exception>

namespace vorlane {

template <class Extension> class DecorationActivationError : public std::exception {
public:
    static DecorationActivationError missingService() { return DecorationActivationError(); }

    const char* what() const noexcept override { return "missingService"; }
    bool operator==(const DecorationActivationError&) const { return true; }

private:
    DecorationActivationError() = default;
};

class NotificationBadgeExtension;
class BrowserProfileBadgeExtension;
class LaunchingMarkExtension;
class UnresponsiveMarkExtension;

using NotificationBadgeActivationError = DecorationActivationError<NotificationBadgeExtension>;
using BrowserProfileBadgeActivationError = DecorationActivationError<BrowserProfileBadgeExtension>;
using LaunchingMarkActivationError = DecorationActivationError<LaunchingMarkExtension>;
using UnresponsiveMarkActivationError = DecorationActivationError<UnresponsiveMarkExtension>;

} // namespace vorlane
