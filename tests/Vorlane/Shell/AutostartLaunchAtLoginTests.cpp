// Launch at login writes and removes the autostart entry, quoting the program for the Exec key.
#include "Vorlane/Shell/AutostartLaunchAtLogin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorlane::shell {
namespace {

// Each test works in a fresh folder of its own, held in root, and hands AutostartLaunchAtLogin
// that folder or a path below it together with a program path. The tests then compare what
// setEnabled and isEnabled answer with what is on disk. An empty optional from setEnabled means
// the change went through, and a value means it was refused.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and
        // not a temporary.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "autostart-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A missing file reads as an empty string, so an entry that was not written shows up as a text
    // mismatch and not as an exception.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path root;
};

TEST_F(AutostartTest, TurningOnWritesTheEntryAndTurningOffRemovesIt) {
    // The autostart folder does not exist yet, so turning on has to create it. The space in the
    // program path is what makes the quotes visible in the Exec line.
    AutostartLaunchAtLogin login(root / "autostart", "/opt/Vor lane/bin/Vorlane");
    EXPECT_FALSE(login.isEnabled());
    EXPECT_EQ(login.setEnabled(true), std::nullopt);
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(
        read(root / "autostart" / "vorlane.desktop"),
        "[Desktop Entry]\nType=Application\nName=Vorlane\nExec=\"/opt/Vor lane/bin/Vorlane\"\n"
        "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(login.setEnabled(false), std::nullopt);
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(root / "autostart" / "vorlane.desktop"));
    // Turning off what is already off is no failure.
    EXPECT_EQ(login.setEnabled(false), std::nullopt);
}

TEST_F(AutostartTest, CharactersSpecialInsideQuotesAreEscaped) {
    AutostartLaunchAtLogin login(root, "/tmp/a\"b$c`d\\e");
    // Two layers of escaping add up: quoting puts one backslash before a special character, and
    // the desktop entry's string rules double every backslash. The file therefore holds two
    // backslashes before the quote, the dollar sign and the backtick, and four for the single
    // backslash before e.
    EXPECT_NE(login.entryText().find("Exec=\"/tmp/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\"\n"),
              std::string::npos)
        << login.entryText();
}

TEST_F(AutostartTest, AFolderThatCannotBeMadeIsReportedAndNothingIsEnabled) {
    { std::ofstream blocker(root / "file"); }
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // permissions the tests run with.
    AutostartLaunchAtLogin login(root / "file" / "autostart", "/usr/bin/Vorlane");
    EXPECT_NE(login.setEnabled(true), std::nullopt);
    EXPECT_FALSE(login.isEnabled());
}

} // namespace
} // namespace vorlane::shell
