// Writing records that hold other records: an encoding error raised while writing a member's
// value is re-raised with that member in front of its path, so the error locates the bad number
// from the top of the document rather than from the nested record that refused it.
#pragma once

#include "Platform/Json/CodingPath.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include <string>
#include <utility>

namespace vorlane {

// Runs `encode` (which returns the member's JSON) and prefixes `component` to the path of any
// EncodingError it throws.
template <class Encode>
platform::JsonFor<Encode> encodeNested(platform::CodingPathComponent component, Encode&& encode) {
    try {
        return std::forward<Encode>(encode)();
    } catch (const platform::EncodingError& error) {
        platform::CodingPath path{std::move(component)};
        path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
        throw platform::EncodingError::invalidValue(std::move(path), error.debugDescription());
    }
}

// The same for a member named `key`.
template <class Encode> platform::JsonFor<Encode> encodeMember(std::string key, Encode&& encode) {
    return encodeNested(platform::CodingPathComponent::key(std::move(key)),
                        std::forward<Encode>(encode));
}

} // namespace vorlane
