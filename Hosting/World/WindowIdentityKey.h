// Names one window across refreshes: its owner's application identifier and its window number.
#pragma once

#include "Platform/Numbers/Hash.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorlane {

struct WindowIdentityKey {
    // May be empty (an owner without an application identifier).
    std::string ownerBundleID;
    std::uint32_t cgWindowID = 0;

    bool operator==(const WindowIdentityKey&) const = default;
};

// Ascending window number, then owner: the order every list of windows of the world is given in.
bool windowNumberOrder(const WindowIdentityKey& a, const WindowIdentityKey& b);

} // namespace vorlane

template <> struct std::hash<vorlane::WindowIdentityKey> {
    std::size_t operator()(const vorlane::WindowIdentityKey& key) const {
        return vorlane::platform::hashValues(key.ownerBundleID, key.cgWindowID);
    }
};
