// Canonical equality and hashing of override keys, and the texts they are listed by.
#include "Engine/Model/OverrideKey.h"

#include "Platform/Numbers/Hash.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

bool OverrideKey::operator==(const OverrideKey& other) const {
    return platform::canonicallyEqual(sourceID, other.sourceID) && identity == other.identity &&
           context == other.context;
}

std::size_t OverrideKey::hash() const {
    return platform::hashValues(platform::canonicalHash(sourceID), identity, context);
}

OverrideListingKey OverrideListingKey::of(std::string_view sourceID, const ItemIdentity& identity,
                                          const ContextKey& context) {
    OverrideListingKey key = of(sourceID, context);
    key.token = platform::nfc(identity.token);
    return key;
}

OverrideListingKey OverrideListingKey::of(std::string_view sourceID, const ContextKey& context) {
    // "|" is a starter that never composes with a neighbour, so the composed form of the joined
    // text is the join of the composed parts.
    std::string scope = platform::nfc(context.monitor.value_or(std::string()));
    scope += '|';
    scope += platform::nfc(context.space.value_or(std::string()));
    return OverrideListingKey{platform::nfc(sourceID), std::string(), std::move(scope)};
}

} // namespace vorlane
