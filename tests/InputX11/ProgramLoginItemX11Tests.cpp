// "Launch at login" of the bar program on a real X server (scripts/with-x11-desktop): turned on
// through the running program's own settings action, it writes an autostart entry that the
// desktop's own checker, desktop-file-validate, accepts without an error or a warning, and whose
// command is the program running the bar as one argument, with no shell in between; turned off,
// the entry is gone.
#include "Vorlane/Shell/AppDelegate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::Step;

// The value of the entry's Exec key as the desktop entry format reads it: the string's escapes
// undone, then split into arguments at blanks outside double quotes, where a backslash keeps the
// next of '"', '`', '$' and '\'. Absent without an Exec key or with an unclosed quote.
std::optional<std::vector<std::string>> autostartCommand(const std::filesystem::path& entry) {
    std::ifstream in(entry);
    std::string line;
    std::optional<std::string> raw;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0) {
            raw = line.substr(5);
        }
    }
    if (!raw) {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        if ((*raw)[i] == '\\' && i + 1 < raw->size()) {
            const char next = (*raw)[++i];
            value += next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            value += (*raw)[i];
        }
    }
    std::vector<std::string> arguments;
    std::optional<std::string> current;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < value.size() &&
                       std::string("\"`$\\").find(value[i + 1]) != std::string::npos) {
                *current += value[++i];
            } else {
                *current += c;
            }
        } else if (c == ' ') {
            if (current) {
                arguments.push_back(*current);
                current.reset();
            }
        } else {
            current = current.value_or("");
            if (c == '"') {
                quoted = true;
            } else {
                *current += c;
            }
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (current) {
        arguments.push_back(*current);
    }
    return arguments;
}

TEST(ProgramLoginItemX11, LaunchAtLoginWritesAnEntryTheDesktopAcceptsAndTurningItOffRemovesIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(configHome, nullptr) << "the scratch applications set no config home";
    const test_support::ScratchStore store("login-item-store");
    const auto entry = std::filesystem::path(configHome) / "autostart" / "vorlane.desktop";
    std::filesystem::remove(entry);

    std::optional<bool> answeredOn;
    std::optional<bool> answeredOff;
    std::optional<int> validatorStatus;
    std::vector<std::string> validatorLines;
    std::optional<std::vector<std::string>> command;
    bool goneAfterOff = false;
    const auto delegate = [] { return test_support::scriptedDelegate()->weak_from_this(); };
    std::vector<Step> script{
        {"turn Launch at login on",
         [&](BarController&) {
             answeredOn = shell::writeLaunchAtLogin(delegate(), true);
             return true;
         },
         [&](BarController&) {
             if (!std::filesystem::is_regular_file(entry)) {
                 return false;
             }
             test_support::ChildProcess validator({"desktop-file-validate", entry.string()},
                                                  test_support::ChildErrors::readAsOutput);
             while (const auto line = validator.readLine(std::chrono::seconds(10))) {
                 validatorLines.push_back(*line);
             }
             validatorStatus = validator.waitForExit(std::chrono::seconds(10));
             command = autostartCommand(entry);
             return true;
         }},
        {"turn Launch at login off",
         [&](BarController&) {
             answeredOff = shell::writeLaunchAtLogin(delegate(), false);
             return true;
         },
         [&](BarController&) {
             goneAfterOff = !std::filesystem::exists(entry);
             return goneAfterOff;
         }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(answeredOn, true);
    EXPECT_EQ(answeredOff, false);
    EXPECT_EQ(validatorStatus, 0);
    EXPECT_EQ(validatorLines, std::vector<std::string>{});
    // The program that ran the bar, alone: no shell, no further argument.
    const auto running = std::filesystem::read_symlink("/proc/self/exe");
    ASSERT_TRUE(command.has_value()) << "the entry has no readable Exec line";
    EXPECT_EQ(*command, std::vector<std::string>{running.string()});
    EXPECT_TRUE(goneAfterOff);
}

} // namespace
} // namespace vorlane
