// Flex padding: hashing that agrees with numeric equality, and its four-number JSON object.
#include "Engine/Layout/FlexPadding.h"

#include "Platform/Numbers/Hash.h"

namespace vorlane {

std::size_t FlexPadding::hash() const {
    return platform::hashValues(leadingMain, trailingMain, leadingCross, trailingCross);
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
