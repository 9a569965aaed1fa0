// XSETTINGS read as the property is laid out: a byte-order mark, a serial and a
// count, then each setting's type, name, serial and value, every part padded to four bytes.
#include "Platform/X11/XSettings.h"

#include <memory>

namespace vorlane::platform::x11 {
namespace {

enum SettingType : std::uint8_t { integerSetting = 0, textSetting = 1, colorSetting = 2 };

// A reader that refuses to pass the end of the bytes.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes, bool bigEndian)
        : bytes_(bytes), bigEndian_(bigEndian) {}

    bool skip(std::size_t count) {
        if (count > bytes_.size() - at_) {
            return false;
        }
        at_ += count;
        return true;
    }
    bool skipPadded(std::size_t count) { return skip(count) && skip((4 - count % 4) % 4); }
    std::optional<std::uint8_t> byte() {
        if (at_ >= bytes_.size()) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }
    std::optional<std::uint32_t> number(std::size_t width) {
        if (width > bytes_.size() - at_) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::uint32_t part = bytes_[at_ + (bigEndian_ ? i : width - 1 - i)];
            value = value << 8 | part;
        }
        at_ += width;
        return value;
    }
    std::optional<std::string_view> text(std::size_t length) {
        if (length > bytes_.size() - at_) {
            return std::nullopt;
        }
        std::string_view value(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        if (!skipPadded(length)) {
            return std::nullopt;
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<std::string> xsettingsText(std::span<const std::uint8_t> bytes,
                                         std::string_view name) {
    if (bytes.empty() || bytes[0] > 1) {
        return std::nullopt;
    }
    Cursor cursor(bytes, bytes[0] == 1);
    const auto count = cursor.skip(4) && cursor.skip(4) ? cursor.number(4) : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = cursor.byte();
        const auto nameLength = type && cursor.skip(1) ? cursor.number(2) : std::nullopt;
        const auto settingName = nameLength ? cursor.text(*nameLength) : std::nullopt;
        if (!settingName || !cursor.skip(4)) {
            return std::nullopt;
        }
        switch (*type) {
        case integerSetting:
            if (!cursor.skip(4)) {
                return std::nullopt;
            }
            break;
        case colorSetting:
            if (!cursor.skip(8)) {
                return std::nullopt;
            }
            break;
        case textSetting: {
            const auto length = cursor.number(4);
            const auto value = length ? cursor.text(*length) : std::nullopt;
            if (!value) {
                return std::nullopt;
            }
            if (*settingName == name) {
                return std::string(*value);
            }
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> readXSettingsText(XcbConnection& connection, std::string_view name) {
    const WindowID owner = connection.selectionOwner(connection.atom(Atom::xsettingsS0));
    if (owner == 0) {
        return std::nullopt;
    }
    const auto values = connection.properties({{owner, connection.atom(Atom::xsettingsSettings)}});
    if (values.empty() || !values.front()) {
        return std::nullopt;
    }
    return xsettingsText(values.front()->bytes, name);
}

std::optional<std::string> desktopXSettingsIconTheme(const char* displayName) {
    if (!displayName || !*displayName) {
        return std::nullopt;
    }
    const auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return std::nullopt;
    }
    return desktopXSettingsIconTheme(*connection);
}

std::optional<std::string> desktopXSettingsIconTheme(XcbConnection& connection) {
    auto name = readXSettingsText(connection, "Net/IconThemeName");
    if (name && name->empty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace vorlane::platform::x11
