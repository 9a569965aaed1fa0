// JSON form and hash of a capability invocation.
#include "Engine/Resolution/CapabilityInvocation.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/InvocationBytes.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane {

// Hashes an invocation by folding its parts into one seed, and reads one from its JSON members.
std::size_t CapabilityInvocation::hash() const {
    std::size_t seed = platform::hashValues(key, bytesAsText(argumentData));
    // An absent identity leaves the seed as the key and bytes made it.
    if (identity) {
        platform::hashCombine(seed, *identity);
    }
    return seed;
}

void fromJson(const platform::JsonReader& reader, CapabilityInvocation& out) {
    // Filled as a local and moved out last, so a member that fails to read by throwing leaves
    // `out` untouched.
    CapabilityInvocation invocation;
    invocation.key = reader.string("key");
    invocation.argumentData = readBase64Member(reader, "argumentData");
    invocation.identity = decodeOptionalMember<ItemIdentity>(reader, "identity");
    out = std::move(invocation);
}

} // namespace vorlane
