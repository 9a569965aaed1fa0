// The bar's presence modes and their raw texts.
#include "Engine/Configuration/BarPresenceMode.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Turning a mode into text, parsing it and reading it from JSON all go through this one table, so
// they cannot disagree on a spelling.
const platform::RawTextTable<BarPresenceMode>& table() {
    // Built on the first call, so static initialisers elsewhere can use it.
    static const platform::RawTextTable<BarPresenceMode> instance(
        "BarPresenceMode", {{BarPresenceMode::alwaysShown, "alwaysShown"},
                            {BarPresenceMode::autoHide, "autoHide"},
                            {BarPresenceMode::neverShown, "neverShown"}});
    return instance;
}

} // namespace

const std::string& toString(BarPresenceMode value) {
    return table().toString(value);
}

std::optional<BarPresenceMode> parseBarPresenceMode(std::string_view text) {
    return table().parse(text);
}

const std::vector<BarPresenceMode>& allBarPresenceModes() {
    // Listed apart from the table: a new mode must be entered in both.
    static const std::vector<BarPresenceMode> cases{
        BarPresenceMode::alwaysShown, BarPresenceMode::autoHide, BarPresenceMode::neverShown};
    return cases;
}

void fromJson(const platform::JsonReader& reader, BarPresenceMode& out) {
    // A read that throws leaves out unchanged.
    out = table().read(reader);
}

} // namespace vorlane
