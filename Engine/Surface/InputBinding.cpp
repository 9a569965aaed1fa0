// The JSON form of item pointer bindings.
#include "Engine/Surface/InputBinding.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

nlohmann::json toJson(const InputBinding& value) {
    nlohmann::json object{{"button", toJson(value.button)},
                          {"modifiers", toJson(value.modifiers)},
                          {"invokes", value.invokes}};
    if (value.appliesTo) {
        object["appliesTo"] = toJson(*value.appliesTo);
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, InputBinding& out) {
    InputBinding binding;
    binding.button = decodeMember<PointerButton>(reader, "button");
    binding.modifiers = decodeMember<ModifierSet>(reader, "modifiers");
    binding.invokes = reader.string("invokes");
    binding.appliesTo = decodeOptionalMember<ItemFilter>(reader, "appliesTo");
    out = std::move(binding);
}

} // namespace vorlane
