// A settings manager's property that is larger than any desktop's settings, or whose lengths
// say more than it holds, on the test's own X server: what was read still answers, and each
// refusal is told once in the log.
#include "Platform/X11/XSettings.h"
#include "tests/PlatformX11/XSettingsManager.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

using test_support::SettingsBytes;
using test_support::XSettingsManager;

std::size_t linesWith(const test_support::CapturedDebugLog& log, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
}

// A valid property of 20 MB, the icon theme first and a million small settings after it: the
// theme comes from the start that was read, and the rest is passed over with one line.
TEST(XSettingsRefusalX11, ALargePropertyIsReadOnlyAsFarAsTheCapAndToldOnce) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run through scripts/with-x11-desktop";
    SettingsBytes settings(false);
    settings.text("Net/IconThemeName", "Private");
    // Each integer setting "S/<n>" takes 16 to 20 bytes; built directly, as the helper's count
    // rewrite would copy the whole property at each setting.
    auto bytes = settings.bytes();
    std::uint32_t count = 1;
    while (bytes.size() < 20u << 20) {
        const std::string name = "S/" + std::to_string(count);
        bytes.insert(bytes.end(), {0, 0, static_cast<std::uint8_t>(name.size()), 0});
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.resize(bytes.size() + (4 - name.size() % 4) % 4, 0);
        bytes.insert(bytes.end(), {3, 0, 0, 0, 1, 0, 0, 0});
        ++count;
    }
    for (int i = 0; i < 4; ++i) {
        bytes[8 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    const XSettingsManager manager(display, bytes);

    test_support::CapturedDebugLog log;
    EXPECT_EQ(desktopXSettingsIconTheme(display), "Private");
    EXPECT_EQ(desktopXSettingsIconTheme(display), "Private");
    const std::string line =
        "the desktop's XSETTINGS past their first " + std::to_string(largestXSettingsBytes) +
        " bytes passed over: the property holds " + std::to_string(bytes.size()) + " bytes";
    EXPECT_EQ(linesWith(log, line), 1u) << (log.lines.empty() ? "nothing logged" : log.lines[0]);
}

// Lengths that say more than the property holds: nothing is read past them, and each is told
// once, saying which setting and what of it ran past the end.
TEST(XSettingsRefusalX11, LyingLengthsAreRefusedOnceEachSayingWhere) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run through scripts/with-x11-desktop";
    const auto whole = SettingsBytes(false)
                           .integer("Net/CursorBlink", 1)
                           .text("Net/IconThemeName", "Private")
                           .bytes();
    // The count says 7 where two settings follow.
    auto counted = whole;
    counted[8] = 7;
    // The theme's value length (after its type, name and serial) says a megabyte.
    auto valueLength = whole;
    const std::size_t themeAt = 12 + 4 + 16 + 4 + 4;
    const std::size_t lengthAt = themeAt + 4 + 20 + 4;
    valueLength[lengthAt + 2] = 0x10;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> theme;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"count", counted, "Private",
         nullptr}, // the theme comes before the count runs out: nothing to refuse
        {"value length", valueLength, std::nullopt,
         "the desktop's XSETTINGS passed over: setting 2 of the 2 it declares has its value run "
         "past the property's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XSettingsManager manager(display, c.bytes);
        test_support::CapturedDebugLog log;
        EXPECT_EQ(desktopXSettingsIconTheme(display), c.theme);
        EXPECT_EQ(desktopXSettingsIconTheme(display), c.theme);
        if (c.told) {
            EXPECT_EQ(linesWith(log, c.told), 1u)
                << (log.lines.empty() ? "nothing logged" : log.lines[0]);
        } else {
            EXPECT_EQ(linesWith(log, "XSETTINGS"), 0u);
        }
    }
    // A count that runs out before the setting asked for: the name is looked for past the end.
    auto lying = SettingsBytes(false).integer("Net/CursorBlink", 1).bytes();
    lying[8] = 3;
    const XSettingsManager manager(display, lying);
    test_support::CapturedDebugLog log;
    EXPECT_EQ(desktopXSettingsIconTheme(display), std::nullopt);
    EXPECT_EQ(desktopXSettingsIconTheme(display), std::nullopt);
    EXPECT_EQ(linesWith(log, "the desktop's XSETTINGS passed over: setting 2 of the 3 it declares "
                             "has its name run past the property's end"),
              1u)
        << (log.lines.empty() ? "nothing logged" : log.lines[0]);
}

} // namespace
} // namespace vorlane::platform::x11
