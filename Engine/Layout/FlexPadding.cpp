// Flex padding: hashing that agrees with numeric equality, and its four-number JSON object.
#include "Engine/Layout/FlexPadding.h"

#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane {

namespace {

// -0.0 == 0.0, so both must hash alike; std::hash<double> tells them apart.
double hashable(double number) {
    return number == 0 ? 0.0 : number;
}

} // namespace

std::size_t FlexPadding::hash() const {
    return platform::hashValues(hashable(leadingMain), hashable(trailingMain),
                                hashable(leadingCross), hashable(trailingCross));
}

nlohmann::json toJson(const FlexPadding& value) {
    const auto side = [](double number, const char* name) {
        return platform::finiteDouble(number, {platform::CodingPathComponent::key(name)});
    };
    return nlohmann::json{{"leadingMain", side(value.leadingMain, "leadingMain")},
                          {"trailingMain", side(value.trailingMain, "trailingMain")},
                          {"leadingCross", side(value.leadingCross, "leadingCross")},
                          {"trailingCross", side(value.trailingCross, "trailingCross")}};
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
