// Feeds arbitrary bytes, as the _XSETTINGS_SETTINGS property any X client that owns the settings
// selection may publish, to the reader of its text settings. The first byte gives the length of
// the setting name asked for, which follows it; the rest is the property. Besides never
// crashing or reading past the bytes, a text read is one the property holds, and the icon theme's
// name reads the same whatever else is asked first.
#include "Platform/X11/XSettings.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using vorlane::platform::x11::xsettingsText;

using vorlane::fuzz::finding;

void checkHeld(const std::optional<std::string>& value, std::span<const std::uint8_t> property) {
    if (!value) {
        return;
    }
    const std::string_view held(reinterpret_cast<const char*>(property.data()), property.size());
    if (value->size() > property.size() || held.find(*value) == std::string_view::npos) {
        finding("a text the property does not hold");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view name(reinterpret_cast<const char*>(data + 1), nameLength);
    const std::span<const std::uint8_t> property(data + 1 + nameLength, size - 1 - nameLength);
    const auto asked = xsettingsText(property, name);
    checkHeld(asked, property);
    const auto theme = xsettingsText(property, "Net/IconThemeName");
    checkHeld(theme, property);
    if (name == "Net/IconThemeName" && asked != theme) {
        finding("the same setting read twice reads differently");
    }
    return 0;
}
