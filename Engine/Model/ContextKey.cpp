// Override scopes: part-by-part comparison with presence, and the JSON form that writes only
// the parts present.
#include "Engine/Model/ContextKey.h"

#include "Platform/Numbers/Hash.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

namespace {

bool samePart(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    // Byte-equal texts are canonically equivalent already, so the Unicode comparison runs only for
    // texts whose bytes differ.
    return *a == *b || platform::canonicallyEqual(*a, *b);
}

void hashPart(std::size_t& seed, const std::optional<std::string>& part) {
    // Presence goes in before any text, and the text goes in by its canonical hash, because keys
    // that samePart calls equal must hash alike even when their spellings differ.
    platform::hashCombine(seed, part.has_value());
    if (part) {
        platform::hashCombine(seed, platform::canonicalHash(*part));
    }
}

} // namespace

bool ContextKey::operator==(const ContextKey& other) const {
    return samePart(monitor, other.monitor) && samePart(space, other.space);
}

std::size_t ContextKey::hash() const {
    std::size_t seed = 0;
    hashPart(seed, monitor);
    hashPart(seed, space);
    return seed;
}

void fromJson(const platform::JsonReader& reader, ContextKey& out) {
    // Both parts are read into a local key, so a read that throws leaves the caller's key as it
    // was.
    ContextKey key;
    key.monitor = reader.optionalString("monitor");
    key.space = reader.optionalString("space");
    out = std::move(key);
}

} // namespace vorlane
