// The shared desktop-entry reader: identifiers with and without ".desktop", the fields both
// readers need from one file, and a launch by path that hands file URIs on without a shell.
#include "Platform/Applications/DesktopEntryReader.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <fstream>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

TEST(DesktopEntryReaderTest, IdentifiersGainAndLoseTheirSuffixOnce) {
    struct Case {
        std::string identifier;
        std::string withSuffix;
        std::string without;
    };
    const Case cases[] = {
        {"org.example.Viewer", "org.example.Viewer.desktop", "org.example.Viewer"},
        {"org.example.Viewer.desktop", "org.example.Viewer.desktop", "org.example.Viewer"},
        {"xterm.desktop.desktop", "xterm.desktop.desktop", "xterm.desktop"},
        {"desktop", "desktop.desktop", "desktop"},
        {".desktop", ".desktop", ".desktop"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktopFileID(c.identifier), c.withSuffix) << c.identifier;
        EXPECT_EQ(withoutDesktopSuffix(c.identifier), c.without) << c.identifier;
    }
}

class DesktopEntryReaderFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& body) {
        const auto path = scratch.path() / name;
        std::ofstream(path) << "[Desktop Entry]\nType=Application\n" << body;
        return path;
    }
    test_support::ScratchFolder scratch{"vorlane-entry-reader"};
};

TEST_F(DesktopEntryReaderFileTest, ReadsTheFieldsOfAThemedAndOfAFileIcon) {
    const auto themed = readDesktopEntryFile(
        write("themed.desktop", "Name=Viewer\nExec=/usr/bin/touch %F\nIcon=viewer\n"
                                "StartupWMClass=ViewerMain\nHidden=true\n"));
    ASSERT_TRUE(themed);
    EXPECT_EQ(themed->name, "Viewer");
    EXPECT_EQ(themed->executable, "touch");
    EXPECT_EQ(themed->startupWMClass, "ViewerMain");
    EXPECT_EQ(themed->icon, "viewer");
    ASSERT_FALSE(themed->iconNames.empty());
    EXPECT_EQ(themed->iconNames.front(), "viewer");
    EXPECT_TRUE(themed->iconFile.empty());
    EXPECT_TRUE(themed->hidden);

    const auto icon = (scratch.path() / "picture.png").string();
    const auto file = readDesktopEntryFile(
        write("file.desktop", "Name=Picture\nExec=/usr/bin/touch\nIcon=" + icon + "\n"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->iconFile, icon);
    EXPECT_TRUE(file->iconNames.empty());
    EXPECT_FALSE(file->hidden);

    EXPECT_FALSE(readDesktopEntryFile((scratch.path() / "absent.desktop").string()));
    EXPECT_FALSE(readDesktopEntryFile(
        write("missing.desktop", "Name=Missing\nExec=/nonexistent/vorlane-program\n")));
}

TEST_F(DesktopEntryReaderFileTest, ReadsTheActionsTheEntryListsInItsOrder) {
    const auto entry = write("actions.desktop",
                             "Name=Editor\nExec=/usr/bin/touch\nActions=window;private;unnamed;\n\n"
                             "[Desktop Action window]\nName=New Window\nExec=/usr/bin/touch\n\n"
                             "[Desktop Action private]\nName=New Private Window\n"
                             "Exec=/usr/bin/touch\n\n"
                             "[Desktop Action unnamed]\nExec=/usr/bin/touch\n");
    EXPECT_EQ(readDesktopEntryActions(entry.string()),
              (std::vector<DesktopEntryActionFields>{{"window", "New Window"},
                                                     {"private", "New Private Window"},
                                                     {"unnamed", "Unnamed"}}));
    EXPECT_TRUE(readDesktopEntryActions(
                    write("plain.desktop", "Name=Plain\nExec=/usr/bin/touch\n").string())
                    .empty());
    EXPECT_TRUE(readDesktopEntryActions((scratch.path() / "absent.desktop").string()).empty());
}

TEST_F(DesktopEntryReaderFileTest, LaunchesWithFilesAsArgumentsAndNoShell) {
    const auto out = scratch.path() / "out";
    fs::create_directories(out);
    const auto entry = write("touch.desktop", "Name=Touch\nExec=/usr/bin/touch %F\n");
    // A shell would run a second command here; as an argument it is one file's name.
    const auto target = out / "a;touch b";
    DesktopEntryLaunchRequest request;
    request.uris = {"file://" + (out / "a%3Btouch%20b").string()};
    request.watchedChildren = std::make_shared<std::atomic<std::size_t>>(0);
    const auto launched = launchDesktopEntryFile(entry.string(), request);
    ASSERT_TRUE(launched.started) << launched.error;
    EXPECT_FALSE(launched.notFound);
    EXPECT_TRUE(launched.pid);
    EXPECT_EQ(request.watchedChildren->load(), 1u);
    // The main context reaps the child when it ends; a guard gives up rather than hang.
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        5,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (request.watchedChildren->load() != 0 && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(guard);
    }
    ASSERT_EQ(request.watchedChildren->load(), 0u) << "the child was never reaped";
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(out / "a"));

    const auto absent = launchDesktopEntryFile((scratch.path() / "none.desktop").string(), {});
    EXPECT_TRUE(absent.notFound);
    EXPECT_FALSE(absent.started);
}

} // namespace
} // namespace vorlane::platform
