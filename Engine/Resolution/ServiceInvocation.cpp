// JSON form and hash of a host-service invocation.
#include "Engine/Resolution/ServiceInvocation.h"

#include "Engine/Resolution/InvocationBytes.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane {

std::size_t ServiceInvocation::hash() const {
    return platform::hashValues(serviceKey, methodKey, bytesAsText(argumentData));
}

void fromJson(const platform::JsonReader& reader, ServiceInvocation& out) {
    ServiceInvocation invocation;
    invocation.serviceKey = reader.string("serviceKey");
    invocation.methodKey = reader.string("methodKey");
    invocation.argumentData = readBase64Member(reader, "argumentData");
    out = std::move(invocation);
}

} // namespace vorlane
