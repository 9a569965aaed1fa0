// The minimized mark style's raw values and the states it hides.
#include "Sources/Windows/MinimizedMarkStyle.h"

#include "Platform/Json/RawTextTable.h"
#include "Sources/Common/IdentityGrammar.h"

namespace vorlane {

namespace {

const platform::RawTextTable<MinimizedMarkStyle>& table() {
    static const platform::RawTextTable<MinimizedMarkStyle> instance(
        "MinimizedMarkStyle",
        {{MinimizedMarkStyle::hidden, "none"}, {MinimizedMarkStyle::dim, "dim"}});
    return instance;
}

} // namespace

const std::string& rawValue(MinimizedMarkStyle value) {
    return table().toString(value);
}

std::optional<MinimizedMarkStyle> parseMinimizedMarkStyle(std::string_view text) {
    return table().parse(text);
}

const std::vector<MinimizedMarkStyle>& allMinimizedMarkStyles() {
    static const std::vector<MinimizedMarkStyle> cases{MinimizedMarkStyle::hidden,
                                                       MinimizedMarkStyle::dim};
    return cases;
}

TextSet hiddenSignifyStates(MinimizedMarkStyle value) {
    if (value == MinimizedMarkStyle::hidden) {
        return TextSet{std::string(SignifyTraits::minimized)};
    }
    return {};
}

} // namespace vorlane
