// Modifier sets: bit counting and the JSON form.
#include "Engine/Surface/ModifierSet.h"

#include <bit>

namespace vorlane {

int ModifierSet::count() const {
    return std::popcount(static_cast<std::uint64_t>(rawValue));
}

void fromJson(const platform::JsonReader& reader, ModifierSet& out) {
    out = ModifierSet(reader.asInt64());
}

} // namespace vorlane
