// Flex padding: hashing that agrees with numeric equality, and its four-number JSON object.
#include "Engine/Layout/FlexPadding.h"

#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

namespace vorlane {

std::size_t FlexPadding::hash() const {
    return platform::hashValues(leadingMain, trailingMain, leadingCross, trailingCross);
}

nlohmann::json toJson(const FlexPadding& value) {
    return nlohmann::json{
        {"leadingMain", platform::finiteMember(value.leadingMain, "leadingMain")},
        {"trailingMain", platform::finiteMember(value.trailingMain, "trailingMain")},
        {"leadingCross", platform::finiteMember(value.leadingCross, "leadingCross")},
        {"trailingCross", platform::finiteMember(value.trailingCross, "trailingCross")}};
}

void fromJson(const platform::JsonReader& reader, FlexPadding& out) {
    FlexPadding padding;
    padding.leadingMain = reader.number("leadingMain");
    padding.trailingMain = reader.number("trailingMain");
    padding.leadingCross = reader.number("leadingCross");
    padding.trailingCross = reader.number("trailingCross");
    out = padding;
}

} // namespace vorlane
