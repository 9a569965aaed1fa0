// Browser profile marks from a catalogue fixture and a window list: a mark per browser window
// whose title names a profile, none below two profiles, and an answer kept for half a second.
#include "Hosting/Files/LiveBrowserProfileStore.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Hosting/Files/FileServiceTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Drives the profile marks from a browser's windows, using a catalogue written to a scratch
// folder, a hand-turned clock and a callback that supplies window titles. The store tests count
// how often that callback runs, because the count tells a kept answer from a fresh one. The later
// tests cover the two steps that feed such a store: choosing browser and catalogue path from the
// environment, and turning a raw window list into identities with titles. Those use the small
// fakes below, whose public fields a test fills before it calls the function under test.
const std::string twoProfiles = R"({"profile": {"info_cache": {
  "Default": {"name": "Work", "profile_highlight_color": -16776961},
  "Profile 1": {"name": "Home Stuff", "gaia_name": "Ada Lovelace"},
  "Profile 2": {"name": ""}
}}, "other": [1, 2]})";

TEST(LiveBrowserProfileStore, MarksTheWindowsWhoseTitlesNameAProfileAndKeepsTheAnswerBriefly) {
    test_support::ScratchDir dir;
    const auto catalog = dir.write("Local State", twoProfiles);
    platform::ManualExecutor clock;
    int reads = 0;
    std::map<std::string, std::string> titles = {
        {"window:b:1", "Inbox - Work"},
        {"window:b:2", "Recipes - Ada Lovelace"},
        {"window:b:3", "Untitled - Somebody Else"},
    };
    // The callback captures by reference, so the store sees later edits to titles, and reads
    // counts each time it asks for the windows.
    LiveBrowserProfileStore store(catalog, clock, [&] {
        ++reads;
        return titles;
    });
    auto marks = store.marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks.at("window:b:1").initials, "W");
    // The title carries the account name, Ada Lovelace, yet the initials come from the profile's
    // own name: "Home Stuff" gives HS.
    EXPECT_EQ(marks.at("window:b:2").initials, "HS");
    EXPECT_NE(marks.at("window:b:1").tint, marks.at("window:b:2").tint);
    EXPECT_EQ(reads, 1);

    titles.erase("window:b:1");
    // At 300 ms the kept answer still stands, so the erased window is still marked and the
    // callback isn't run again.
    clock.advanceBy(std::chrono::milliseconds(300));
    EXPECT_EQ(store.marks().size(), 2u);
    EXPECT_EQ(reads, 1);
    // This brings the total to exactly 500 ms, which already counts as expired: the titles are
    // read a second time and one mark is left.
    clock.advanceBy(std::chrono::milliseconds(200));
    EXPECT_EQ(store.marks().size(), 1u);
    EXPECT_EQ(reads, 2);
}

TEST(LiveBrowserProfileStore, FewerThanTwoProfilesOrNoCatalogueMarkNothingAndReadNoWindows) {
    test_support::ScratchDir dir;
    const auto one = dir.write("one", R"({"profile": {"info_cache": {"a": {"name": "Work"}}}})");
    // JSON cut off after the first key, so parsing fails; it has to behave like a catalogue with
    // too few profiles.
    const auto broken = dir.write("broken", "{\"profile\": ");
    platform::ManualExecutor clock;
    int reads = 0;
    const BrowserWindowTitles titles = [&] {
        ++reads;
        return std::map<std::string, std::string>{{"window:b:1", "Inbox - Work"}};
    };
    // Each path gets a store of its own, so no answer kept for one catalogue can hide the result
    // for the next.
    for (const auto& path : {one, broken, dir.path() / "missing"}) {
        LiveBrowserProfileStore store(path, clock, titles);
        EXPECT_TRUE(store.marks().empty()) << path;
    }
    // The title would match the profile Work, so a zero here shows that the catalogue is judged
    // before the windows are asked for.
    EXPECT_EQ(reads, 0);
}

class FakeWindows final : public platform::WindowServer {
public:
    std::optional<std::vector<platform::WindowListEntry>>
    windowList(platform::WindowListScope) const override {
        return entries;
    }
    // No value stands for a window list that couldn't be had, which differs from a list with no
    // windows in it.
    std::optional<std::vector<platform::WindowListEntry>> entries;
};

class FakeWorkspace final : public platform::Workspace {
public:
    std::optional<platform::RunningApplication>
    runningApplication(std::int32_t pid) const override {
        // A pid that isn't in apps answers nullopt, which is how a test plays a window whose
        // process has gone.
        for (const auto& app : apps) {
            if (app.pid == pid) {
                return app;
            }
        }
        return std::nullopt;
    }
    std::optional<platform::RunningApplication> frontmostApplication() const override {
        return std::nullopt;
    }
    std::vector<platform::RunningApplication> runningApplications() const override { return apps; }
    std::shared_ptr<platform::Disposable>
    observe(std::function<void(const platform::WorkspaceEvent&)>) override {
        return std::make_shared<platform::NullDisposable>();
    }
    std::vector<platform::RunningApplication> apps;
};

// Number and name are optional so that a test can leave out either one and see the entry dropped.
platform::WindowListEntry window(std::optional<std::int64_t> number, std::int64_t pid,
                                 std::optional<std::string> name) {
    platform::WindowListEntry entry;
    entry.number = number;
    entry.ownerPID = pid;
    entry.name = std::move(name);
    return entry;
}

struct SetupCase {
    const char* name;
    std::map<std::string, std::string> environment;
    BrowserProfileSetup expected;
};

TEST(BrowserProfileSetup, TheLaunchNamesTheBrowserAndItsCatalogueElseTheDefaultOnes) {
    const std::string chrome = LiveBrowserProfileStore::browserID;
    // The cases show the order of choice: an explicit value first, then XDG_CONFIG_HOME, then
    // .config under HOME. With none of these the catalogue is nullopt but the browser is still
    // named.
    const std::vector<SetupCase> cases = {
        {"defaults under the configuration folder",
         {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
         {chrome, std::filesystem::path("/c/google-chrome/Local State")}},
        {"defaults under the home folder",
         {{"HOME", "/h"}},
         {chrome, std::filesystem::path("/h/.config/google-chrome/Local State")}},
        {"nothing to locate the default by", {}, {chrome, std::nullopt}},
        {"a named browser and catalogue",
         {{"VORLANE_BROWSER_PROFILE_BROWSER", "b.desktop"},
          {"VORLANE_BROWSER_PROFILE_CATALOG", "/f/state.json"},
          {"HOME", "/h"}},
         {"b.desktop", std::filesystem::path("/f/state.json")}},
        {"empty and relative values fall back",
         {{"VORLANE_BROWSER_PROFILE_BROWSER", ""},
          {"VORLANE_BROWSER_PROFILE_CATALOG", "state.json"},
          {"HOME", "/h"}},
         {chrome, std::filesystem::path("/h/.config/google-chrome/Local State")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browserProfileSetup(c.environment), c.expected) << c.name;
    }
}

TEST(BrowserWindowTitles, KeepsTheBrowsersNumberedTitledWindowsUnderTheirIdentity) {
    FakeWindows windows;
    FakeWorkspace workspace;
    workspace.apps = {{10, std::string("browser.desktop")}, {20, std::string("editor.desktop")}};
    // Only the first entry passes. The others lack a title, have number zero or no number, belong
    // to the editor, or have a pid (30) that the workspace doesn't know. The expected key ends in
    // the decimal form of the number, 4194305 for 0x400001.
    windows.entries = std::vector<platform::WindowListEntry>{
        window(0x400001, 10, "Inbox - Work"),
        window(0x400002, 10, std::nullopt),
        window(0, 10, "Zero"),
        window(std::nullopt, 10, "No number"),
        window(0x500001, 20, "notes.txt"),
        window(0x600001, 30, "Gone process"),
    };
    EXPECT_EQ(browserWindowTitles(windows, workspace, "browser.desktop"),
              (std::map<std::string, std::string>{
                  {"window:browser.desktop:" + std::to_string(0x400001), "Inbox - Work"}}));
    // With the list itself gone, the answer is an empty map rather than a failure.
    windows.entries.reset();
    EXPECT_TRUE(browserWindowTitles(windows, workspace, "browser.desktop").empty());
}

} // namespace
} // namespace vorlane
