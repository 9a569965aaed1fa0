// The JSON form of gesture bindings.
#include "Engine/Surface/GestureBinding.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

void fromJson(const platform::JsonReader& reader, GestureBinding& out) {
    GestureBinding binding;
    binding.direction = decodeMember<GestureDirection>(reader, "direction");
    binding.modifiers = decodeMember<ModifierSet>(reader, "modifiers");
    binding.invokes = reader.string("invokes");
    out = std::move(binding);
}

} // namespace vorlane
