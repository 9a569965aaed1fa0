// XSETTINGS: the property's bytes in either byte order, cut short or holding other kinds of
// settings, and the icon theme read from a settings manager of our own on the test's X server.
#include "Platform/X11/XSettings.h"
#include "tests/PlatformX11/XSettingsManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

using test_support::SettingsBytes;
using test_support::XSettingsManager;

TEST(XSettingsTest, ATextSettingIsFoundPastOtherKindsInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SettingsBytes settings(bigEndian);
        settings.integer("Net/DoubleClickTime", 400)
            .color("Gtk/Color")
            .text("Gtk/FontName", "Sans 10")
            .text("Net/IconThemeName", "Private");
        const auto bytes = settings.bytes();
        EXPECT_EQ(xsettingsText(bytes, "Net/IconThemeName"), "Private");
        EXPECT_EQ(xsettingsText(bytes, "Gtk/FontName"), "Sans 10");
        // A number is no text; a name not there is none.
        EXPECT_EQ(xsettingsText(bytes, "Net/DoubleClickTime"), std::nullopt);
        EXPECT_EQ(xsettingsText(bytes, "Net/ThemeName"), std::nullopt);
        // Cut short anywhere before the value, it is not read.
        for (std::size_t length = 0; length + 4 <= bytes.size(); ++length) {
            const std::vector<std::uint8_t> cut(bytes.begin(),
                                                bytes.begin() + static_cast<long>(length));
            EXPECT_EQ(xsettingsText(cut, "Net/IconThemeName"), std::nullopt) << length;
        }
    }
    // An unknown byte-order mark or setting type ends the reading.
    auto bytes = SettingsBytes(false).text("Net/IconThemeName", "Private").bytes();
    bytes[12] = 9;
    EXPECT_EQ(xsettingsText(bytes, "Net/IconThemeName"), std::nullopt);
    bytes[0] = 2;
    EXPECT_EQ(xsettingsText(bytes, "Net/IconThemeName"), std::nullopt);
}

TEST(XSettingsX11, TheIconThemeIsReadFromTheDisplaysSettingsManager) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run through scripts/with-x11-desktop";
    EXPECT_EQ(desktopXSettingsIconTheme(display), std::nullopt) << "no manager runs yet";

    auto manager =
        std::make_unique<XSettingsManager>(display, SettingsBytes(false)
                                                        .integer("Net/CursorBlink", 1)
                                                        .text("Net/IconThemeName", "Private")
                                                        .bytes());
    EXPECT_EQ(desktopXSettingsIconTheme(display), "Private");
    manager.reset();
    EXPECT_EQ(desktopXSettingsIconTheme(display), std::nullopt) << "the manager has gone";
}

} // namespace
} // namespace vorlane::platform::x11
