// The JSON form of item pointer bindings.
#include "Engine/Surface/InputBinding.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

// Fills a local binding and moves it into the output only at the end, so a member that throws
// while decoding leaves the caller's value as it was.
void fromJson(const platform::JsonReader& reader, InputBinding& out) {
    InputBinding binding;
    binding.button = decodeMember<PointerButton>(reader, "button");
    binding.modifiers = decodeMember<ModifierSet>(reader, "modifiers");
    binding.invokes = reader.string("invokes");
    binding.appliesTo = decodeOptionalMember<ItemFilter>(reader, "appliesTo");
    out = std::move(binding);
}

} // namespace vorlane
