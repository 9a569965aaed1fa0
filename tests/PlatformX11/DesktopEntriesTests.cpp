// The rules that tell a window's application from its hints, in their order, over a fixed set
// of entries (no desktop needed), and the installed entries read on a thread of their own.
#include "Platform/X11/DesktopEntries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

// Window hints are matched against a handful of made-up entries, and the identifier used when no
// entry fits is checked apart from them. The last test compares the entries actually installed,
// read ahead and read inline. Entries built here take their id as their name, and their startup
// class stays empty unless a test gives one.
DesktopEntry makeEntry(std::string id, std::string executable, std::string startupWMClass = {}) {
    DesktopEntry entry;
    entry.id = std::move(id);
    entry.name = entry.id;
    entry.executable = std::move(executable);
    entry.startupWMClass = std::move(startupWMClass);
    return entry;
}

TEST(DesktopEntriesTest, EachRuleMatchesAndAnEarlierRuleWins) {
    // The two Shell entries differ in nothing but their ids, so a tie between them shows which id
    // is preferred.
    const DesktopEntries entries({
        makeEntry("org.example.Editor.desktop", "editor"),
        makeEntry("org.example.Browser.desktop", "browser-launcher", "Browser"),
        makeEntry("viewer.desktop", "view"),
        makeEntry("aaa.Shell.desktop", "shell"),
        makeEntry("zzz.Shell.desktop", "shell"),
        makeEntry("org.example.Terminal.desktop", "xterm"),
    });
    struct Case {
        const char* name;
        WindowIdentityHints hints;
        std::optional<std::string> expected;
    };
    // Hints stand in the order application id, instance, class, program. Several rows carry hints
    // that fit different entries: in the first, Browser and xterm would each lead elsewhere, so
    // the expected result proves the order of the rules.
    const std::vector<Case> cases = {
        {"application id",
         {"org.example.Editor", "browser", "Browser", "xterm"},
         "org.example.Editor.desktop"},
        {"application id without an entry falls through",
         {"org.example.Gone", "", "", "xterm"},
         "org.example.Terminal.desktop"},
        {"startup class over id and program",
         {"", "viewer", "Browser", "xterm"},
         "org.example.Browser.desktop"},
        {"startup class matches the instance too",
         {"", "Browser", "Other", ""},
         "org.example.Browser.desktop"},
        {"id stem, case-insensitively", {"", "app", "Viewer", ""}, "viewer.desktop"},
        {"last dotted part of the id",
         {"", "editor", "Whatever", ""},
         "org.example.Editor.desktop"},
        {"smallest id among equals", {"", "shell", "Shell", ""}, "aaa.Shell.desktop"},
        {"program name last", {"", "x", "X", "xterm"}, "org.example.Terminal.desktop"},
        {"nothing matches", {"", "loner", "Loner", "loner"}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(entries.match(testCase.hints), testCase.expected) << testCase.name;
    }
}

TEST(DesktopEntriesTest, TheFallbackIsTheClassInLowerCaseWithoutColons) {
    // Letters are lowered, and both the colon and the slash become underscores.
    EXPECT_EQ(DesktopEntries::fallbackIdentifier({"", "inst", "My:App/Two", ""}), "my_app_two");
    EXPECT_EQ(DesktopEntries::fallbackIdentifier({"", "Inst", "", ""}), "inst");
    // An application id and a program name alone give no fallback.
    EXPECT_EQ(DesktopEntries::fallbackIdentifier({"org.example.App", "", "", "app"}), std::nullopt);
}

TEST(DesktopEntriesTest, AReadAheadGivesWhatAReadInlineGivesAndThenReadsAfresh) {
    DesktopEntriesReadAhead ahead;
    const DesktopEntries readInline;
    // Two empty lists would be equal whatever the read-ahead did, so there is nothing to prove
    // without entries.
    if (readInline.entries().empty()) {
        GTEST_SKIP() << "no desktop entries are installed to compare";
    }
    EXPECT_EQ(ahead.take().entries(), readInline.entries());
    EXPECT_EQ(ahead.take().entries(), readInline.entries()) << "a second take reads them itself";
}

} // namespace
} // namespace vorlane::platform::x11
