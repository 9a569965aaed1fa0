// The request to run one capability of an item hosted by the runner program, and its answer.
// Arguments and results travel as the JSON bytes of the capability's own types.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/InvocationResult.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct CapabilityInvocation {
    // The capability key to run.
    std::string key;
    // The argument's JSON bytes; a capability without an argument gets the bytes of "{}".
    std::vector<std::uint8_t> argumentData;
    // The item whose handler is to run. Several items of one runner may offer the same key, and
    // only the item the call was made on may answer it. Absent in records of senders that did not
    // name the item; those reach the first item offering the key.
    std::optional<ItemIdentity> identity;

    bool operator==(const CapabilityInvocation&) const = default;
    // The key, then the bytes, then the identity when there is one.
    std::size_t hash() const;
};

// {"key": ..., "argumentData": "<Base64>", "identity": {"token": ...}}; "identity" is written only
// when present, and reading takes an absent or null "identity" as none.
nlohmann::json toJson(const CapabilityInvocation& value);
void fromJson(const platform::JsonReader& reader, CapabilityInvocation& out);

struct CapabilityInvocationResultTag {
    static constexpr const char* typeName = "CapabilityInvocationResult";
};
using CapabilityInvocationResult = InvocationResult<CapabilityInvocationResultTag>;

} // namespace vorlane

template <> struct std::hash<vorlane::CapabilityInvocation> {
    std::size_t operator()(const vorlane::CapabilityInvocation& value) const {
        return value.hash();
    }
};
