// The JSON form of bar-surface bindings.
#include "Engine/Surface/BarSurfaceBinding.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

void fromJson(const platform::JsonReader& reader, BarSurfaceBinding& out) {
    BarSurfaceBinding binding;
    binding.button = decodeMember<PointerButton>(reader, "button");
    binding.modifiers = decodeMember<ModifierSet>(reader, "modifiers");
    binding.invokes = reader.string("invokes");
    out = std::move(binding);
}

} // namespace vorlane
