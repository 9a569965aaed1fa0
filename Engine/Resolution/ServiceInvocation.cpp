// JSON form and hash of a host-service invocation.
#include "Engine/Resolution/ServiceInvocation.h"

#include "Engine/Resolution/InvocationBytes.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

namespace vorlane {

std::size_t ServiceInvocation::hash() const {
    return platform::hashValues(serviceKey, methodKey, bytesAsText(argumentData));
}

nlohmann::json toJson(const ServiceInvocation& value) {
    return nlohmann::json{{"serviceKey", value.serviceKey},
                          {"methodKey", value.methodKey},
                          {"argumentData", platform::base64Encode(value.argumentData)}};
}

void fromJson(const platform::JsonReader& reader, ServiceInvocation& out) {
    ServiceInvocation invocation;
    invocation.serviceKey = reader.string("serviceKey");
    invocation.methodKey = reader.string("methodKey");
    invocation.argumentData = readBase64Member(reader, "argumentData");
    out = std::move(invocation);
}

} // namespace vorlane
