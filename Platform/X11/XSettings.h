// The desktop settings an XSETTINGS manager publishes (the _XSETTINGS_SETTINGS property of the
// owner of _XSETTINGS_S0): the reading of its binary form, and of one text setting from the
// display, as the icon theme name ("Net/IconThemeName") is read.
#pragma once

#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::platform::x11 {

// The text setting of that name in the property's bytes; absent when the bytes hold none (or
// hold it as a number or a colour) or are cut short anywhere before it.
std::optional<std::string> xsettingsText(std::span<const std::uint8_t> bytes,
                                         std::string_view name);

// The most of the settings manager's property that is read. A desktop's settings (its fonts,
// themes, cursor and a few dozen toolkit values) take a few kilobytes; a property of megabytes is
// no desktop's, and only its start is read.
inline constexpr std::uint32_t largestXSettingsBytes = 64 * 1024;

// The text setting of that name from the display's settings manager; absent without a manager.
// A property larger than largestXSettingsBytes is read that far, and one that does not read as
// settings gives nothing; either is told once in the log.
std::optional<std::string> readXSettingsText(XcbConnection& connection, std::string_view name);

// The icon theme the settings manager of the display names; absent when the display cannot be
// reached or has no manager.
std::optional<std::string> desktopXSettingsIconTheme(const char* displayName);
// The same over a connection already open to the display.
std::optional<std::string> desktopXSettingsIconTheme(XcbConnection& connection);

} // namespace vorlane::platform::x11
