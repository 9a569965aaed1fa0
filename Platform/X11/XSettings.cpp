// XSETTINGS read as the property is laid out: a byte-order mark, a serial and a
// count, then each setting's type, name, serial and value, every part padded to four bytes.
#include "Platform/X11/XSettings.h"

#include "Platform/Logging/RefusalLog.h"

#include <memory>
#include <string>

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

// The text setting of that name, and why the bytes could not be read to it when they could not
// (a count, name or value running past the end, an unknown mark or type), for the log.
std::optional<std::string> scanXSettings(std::span<const std::uint8_t> bytes, std::string_view name,
                                         std::string& fault) {
    if (bytes.empty() || bytes[0] > 1) {
        fault = bytes.empty() ? "the property is empty"
                              : "its byte-order mark is " + std::to_string(bytes[0]);
        return std::nullopt;
    }
    Cursor cursor(bytes, bytes[0] == 1);
    const auto count = cursor.skip(4) && cursor.skip(4) ? cursor.number(4) : std::nullopt;
    if (!count) {
        fault = "its " + std::to_string(bytes.size()) + " bytes end inside the header";
        return std::nullopt;
    }
    const auto cutShort = [&](std::uint32_t i, const char* part) {
        fault = "setting " + std::to_string(i + 1) + " of the " + std::to_string(*count) +
                " it declares has its " + part + " run past the property's end (" +
                std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    };
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = cursor.byte();
        const auto nameLength = type && cursor.skip(1) ? cursor.number(2) : std::nullopt;
        const auto settingName = nameLength ? cursor.text(*nameLength) : std::nullopt;
        if (!settingName || !cursor.skip(4)) {
            return cutShort(i, "name");
        }
        switch (*type) {
        case integerSetting:
            if (!cursor.skip(4)) {
                return cutShort(i, "value");
            }
            break;
        case colorSetting:
            if (!cursor.skip(8)) {
                return cutShort(i, "value");
            }
            break;
        case textSetting: {
            const auto length = cursor.number(4);
            const auto value = length ? cursor.text(*length) : std::nullopt;
            if (!value) {
                return cutShort(i, "value");
            }
            if (*settingName == name) {
                return std::string(*value);
            }
            break;
        }
        default:
            fault = "setting " + std::to_string(i + 1) + " has the unknown type " +
                    std::to_string(*type);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> xsettingsText(std::span<const std::uint8_t> bytes,
                                         std::string_view name) {
    std::string fault;
    return scanXSettings(bytes, name, fault);
}

std::optional<std::string> readXSettingsText(XcbConnection& connection, std::string_view name) {
    const WindowID owner = connection.selectionOwner(connection.atom(Atom::xsettingsS0));
    if (owner == 0) {
        return std::nullopt;
    }
    const auto values = connection.properties({{owner, connection.atom(Atom::xsettingsSettings)}},
                                              largestXSettingsBytes / 4);
    if (values.empty() || !values.front()) {
        return std::nullopt;
    }
    const PropertyValue& value = *values.front();
    std::string fault;
    auto found = scanXSettings(value.bytes, name, fault);
    if (value.bytesAfter > 0) {
        // What was read still answers when the setting lies within it.
        noticeRefusal("the desktop's XSETTINGS past their first " +
                          std::to_string(value.bytes.size()) + " bytes",
                      "the property holds " +
                          std::to_string(value.bytes.size() + value.bytesAfter) +
                          " bytes, more than a desktop's settings take");
    } else if (!found && !fault.empty()) {
        noticeRefusal("the desktop's XSETTINGS", fault);
    }
    return found;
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
