// The hover effect's string forms and derived values.
#include "Engine/Geometry/HoverStyles.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

const platform::RawTextTable<HoverEffect>& table() {
    // Built on first use and kept for the rest of the program, so other static initialisers can
    // call in here. The texts are not the enumerator names: off reads "none" and standard reads
    // "default".
    static const platform::RawTextTable<HoverEffect> instance("HoverEffect",
                                                              {{HoverEffect::off, "none"},
                                                               {HoverEffect::standard, "default"},
                                                               {HoverEffect::washOnly, "wash-only"},
                                                               {HoverEffect::rise, "rise"}});
    return instance;
}

} // namespace

const std::string& rawValue(HoverEffect value) {
    return table().toString(value);
}

std::optional<HoverEffect> parseHoverEffect(std::string_view text) {
    return table().parse(text);
}

const std::vector<HoverEffect>& allHoverEffects() {
    // Listed by hand, apart from the table above; a new effect has to be added to both.
    static const std::vector<HoverEffect> cases{HoverEffect::off, HoverEffect::standard,
                                                HoverEffect::washOnly, HoverEffect::rise};
    return cases;
}

bool showsWash(HoverEffect value) {
    return value == HoverEffect::standard || value == HoverEffect::washOnly;
}

double contentInsetRequirement(HoverEffect value) {
    // The same share as the bar geometry's hover content inset.
    return value == HoverEffect::standard ? 0.1 : 0.0;
}

} // namespace vorlane
