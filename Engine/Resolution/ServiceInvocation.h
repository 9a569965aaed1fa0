// The request of an extension in the runner program to call a host service of the bar, and its
// answer. The service defines what its argument and result bytes hold.
#pragma once

#include "Engine/Resolution/InvocationResult.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {

struct ServiceInvocation {
    // The key the host service is offered under.
    std::string serviceKey;
    std::string methodKey;
    std::vector<std::uint8_t> argumentData;

    bool operator==(const ServiceInvocation&) const = default;
    // The two keys, then the bytes.
    std::size_t hash() const;
};

// {"serviceKey": ..., "methodKey": ..., "argumentData": "<Base64>"}; all three required.
nlohmann::json toJson(const ServiceInvocation& value);
void fromJson(const platform::JsonReader& reader, ServiceInvocation& out);

struct ServiceInvocationResultTag {
    static constexpr const char* typeName = "ServiceInvocationResult";
};
using ServiceInvocationResult = InvocationResult<ServiceInvocationResultTag>;

} // namespace vorlane

template <> struct std::hash<vorlane::ServiceInvocation> {
    std::size_t operator()(const vorlane::ServiceInvocation& value) const { return value.hash(); }
};
