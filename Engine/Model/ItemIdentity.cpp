// Identity tokens: canonical comparison and the {"token": ...} form.
#include "Engine/Model/ItemIdentity.h"

#include "Platform/Text/UnicodeText.h"

namespace vorlane {

bool ItemIdentity::operator==(const ItemIdentity& other) const {
    return token == other.token || platform::canonicallyEqual(token, other.token);
}

std::size_t ItemIdentity::hash() const {
    return platform::canonicalHash(token);
}

void fromJson(const platform::JsonReader& reader, ItemIdentity& out) {
    out = ItemIdentity{reader.string("token")};
}

} // namespace vorlane
