// Reading Base64-coded bytes out of a record.
#include "Engine/Resolution/InvocationBytes.h"

#include "Platform/Crypto/Base64.h"

namespace vorlane {

std::vector<std::uint8_t> readBase64Member(const platform::JsonReader& reader,
                                           std::string_view key) {
    // Kept as its own reader so that the decoding error is raised at this member, not at the
    // enclosing record.
    const auto member = reader.member(key);
    auto bytes = platform::base64Decode(member.asString());
    if (!bytes) {
        throw member.dataCorruptedError("Encountered Data is not valid Base64.");
    }
    // Dereferencing gives an lvalue, so the move avoids copying the vector.
    return std::move(*bytes);
}

} // namespace vorlane
