// The desktop-entry directory over scratch applications and icon folders: finding entries and
// their icons, refusing identifiers and icon names that would leave the folders, launching
// without a shell, and hearing about new entries.
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "tests/Support/MainContextWait.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

// Every test starts with an empty applications folder and an already created directory, then
// writes its entry files and asks about them, so the directory has to see files that appear after
// its creation.
class DesktopEntryDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(applications());
        fs::create_directories(scratch.path() / "icons/hicolor/48x48/apps");
        // Applications folders go in first and icon folders second. The "more" folder is never
        // created, so a listed folder that doesn't exist must not disturb lookups in the other
        // one.
        directory = DesktopEntryDirectory::create(
            {applications().string(), (scratch.path() / "more").string()},
            {(scratch.path() / "icons").string()});
    }

    fs::path applications() const { return scratch.path() / "applications"; }

    template <class Done> bool waitForMainContext(Done done) {
        return test_support::waitForMainContext(done);
    }

    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void writeEntry(const std::string& relative, const std::string& body) {
        // The group header and type are put in front, so a body holds only key lines, each ending
        // in a newline.
        write(applications() / relative, "[Desktop Entry]\nType=Application\n" + body);
    }

    // Declared before the directory because members are destroyed in reverse order: the fixture
    // lets go of the directory while the folder it works on still exists.
    test_support::ScratchFolder scratch{"vorlane-entries"};
    std::shared_ptr<DesktopEntryDirectory> directory;
};

TEST_F(DesktopEntryDirectoryTest, FindsAnEntryWithItsNameAndItsThemeIconLoaded) {
    // Exec has to name a program that can be found, since an entry whose program is missing counts
    // as not installed.
    writeEntry("org.example.Editor.desktop", "Name=Editor\nExec=true\nIcon=example-editor\n");
    write(scratch.path() / "icons/hicolor/48x48/apps/example-editor.png", "PNGDATA");

    const auto entry = directory->lookup("org.example.Editor.desktop");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->location, (applications() / "org.example.Editor.desktop").string());
    EXPECT_EQ(entry->name, "Editor");
    ASSERT_TRUE(entry->icon);
    // The seven bytes are no real image, so this also requires that the icon file be handed over
    // unchanged, without being decoded.
    EXPECT_EQ(entry->icon->data, (std::vector<std::uint8_t>{'P', 'N', 'G', 'D', 'A', 'T', 'A'}));
    EXPECT_EQ(directory->lookup("org.example.Editor"), entry) << "the suffix may be left off";
}

TEST_F(DesktopEntryDirectoryTest, FindsAVendorPrefixedEntryInItsVendorsFolder) {
    // No file is called kde-viewer.desktop; the lookup succeeds only if the dash is also tried as
    // a folder separator, giving kde/viewer.desktop.
    writeEntry("kde/viewer.desktop", "Name=Viewer\nExec=true\n");
    const auto entry = directory->lookup("kde-viewer.desktop");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Viewer");
    EXPECT_FALSE(entry->icon);
}

TEST_F(DesktopEntryDirectoryTest, HiddenEntriesAndMissingOnesAreNotInstalled) {
    // The entry is complete and its program exists, which leaves Hidden=true as the only reason to
    // refuse it.
    writeEntry("gone.desktop", "Name=Gone\nExec=true\nHidden=true\n");
    EXPECT_FALSE(directory->lookup("gone.desktop"));
    EXPECT_FALSE(directory->lookup("nowhere.desktop"));
}

TEST_F(DesktopEntryDirectoryTest, IdentifiersAndIconNamesCannotLeaveTheirFolders) {
    // A valid entry one level above the applications folder: "../secret.desktop" would reach it if
    // simply joined to that folder, so the refusal must come from the identifier and not from an
    // absent file.
    write(scratch.path() / "secret.desktop",
          "[Desktop Entry]\nType=Application\nName=S\nExec=true\n");
    // The three ".." climb from apps to icons, so the file lands at icons/evil.png, exactly where
    // "../../../evil" would lead from the apps folder.
    write(scratch.path() / "icons/hicolor/48x48/apps/../../../evil.png", "X");
    for (const char* id : {"../secret.desktop", "a/../../secret.desktop", ".hidden.desktop", "",
                           "name with space.desktop"}) {
        EXPECT_FALSE(directory->lookup(id)) << id;
        // Launching takes an identifier too, so it must refuse the same ones as the lookup.
        EXPECT_FALSE(directory->launch(id).started) << id;
    }
    EXPECT_FALSE(directory->loadIcon("../../../evil"));
    EXPECT_FALSE(directory->loadIcon(".hidden"));
}

TEST_F(DesktopEntryDirectoryTest, LaunchesWithoutAShell) {
    const fs::path out = scratch.path() / "out";
    fs::create_directories(out);
    // A shell would run two commands here; split into arguments it is one touch of two files.
    writeEntry("org.example.Touch.desktop", "Name=Touch\nExec=/usr/bin/touch " +
                                                (out / "first;touch").string() + " " +
                                                (out / "second").string() + "\n");

    const auto result = directory->launch("org.example.Touch.desktop");
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_TRUE(result.pid);
    // Waiting for the count to reach zero also means touch has finished before its files are
    // looked for.
    EXPECT_TRUE(waitForMainContext([&] { return directory->runningLaunches() == 0; }))
        << "the child is reaped when it ends";
    EXPECT_TRUE(fs::exists(out / "first;touch"));
    EXPECT_TRUE(fs::exists(out / "second"));
    // A shell would end the first command at the semicolon and create "first", so its absence is
    // what shows that none ran.
    EXPECT_FALSE(fs::exists(out / "first"));
}

TEST_F(DesktopEntryDirectoryTest, AnEntryWhoseProgramIsMissingIsNotInstalled) {
    writeEntry("org.example.Broken.desktop", "Name=Broken\nExec=/nonexistent/program\n");
    EXPECT_FALSE(directory->lookup("org.example.Broken.desktop"));
    // The launch reports the missing program as notFound with an error text, matching the failed
    // lookup above.
    const auto broken = directory->launch("org.example.Broken.desktop");
    EXPECT_FALSE(broken.started);
    EXPECT_TRUE(broken.notFound);
    EXPECT_FALSE(broken.error.empty());
}

TEST_F(DesktopEntryDirectoryTest, TellsWhenAnEntryIsAdded) {
    int changes = 0;
    auto token = directory->observeChanges([&] { ++changes; });
    writeEntry("org.example.New.desktop", "Name=New\nExec=true\n");
    EXPECT_TRUE(waitForMainContext([&] { return changes > 0; }));
    // Writing one file can raise several notices, for instance for its creation and its content,
    // so the exact number is left open.
    EXPECT_GE(changes, 1);
    token->dispose();
    // Taken after the disposal, so any later increase is a notice sent to a disposed observer.
    const int seen = changes;
    // A second observer tells when the next change has arrived; the first must stay silent.
    int later = 0;
    auto witness = directory->observeChanges([&] { ++later; });
    writeEntry("org.example.Other.desktop", "Name=Other\nExec=true\n");
    EXPECT_TRUE(waitForMainContext([&] { return later > 0; }));
    EXPECT_EQ(changes, seen) << "no notice after the token is disposed";
    witness->dispose();
}

TEST_F(DesktopEntryDirectoryTest, TheEnvironmentsDataHomeComesFirst) {
    writeEntry("org.example.Mine.desktop", "Name=Mine\nExec=true\n");
    std::optional<std::string> saved;
    // Copied into a string because setenv may invalidate the pointer from getenv; an empty
    // optional records that the variable was unset, which differs from being set to nothing.
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
        saved = value;
    }
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    // Created while the variable points at the scratch folder but queried after it is restored, so
    // the folders must be settled at creation. Restoring before the expectation keeps a failure
    // from leaking the changed variable into other tests.
    const auto fromEnvironment = DesktopEntryDirectory::fromEnvironment();
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    // The data home is the scratch folder itself, and entries are sought in its "applications"
    // subfolder, the same one the fixture fills.
    EXPECT_EQ(fromEnvironment->entryPath("org.example.Mine.desktop"),
              (applications() / "org.example.Mine.desktop").string());
}

} // namespace
} // namespace vorlane::platform
