// What the file system tells the held-file and launcher sources about a dropped path.
#include "Hosting/Files/LiveFileProbe.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vorlane {
namespace {

// Checks against real files how a path is judged to be an application or a folder. An application
// is known by its whole file name, suffix included, and isDirectory has three answers: true,
// false, or no value when nothing is there.
TEST(LiveFileProbe, AnApplicationIsADesktopEntryKnownByItsFileName) {
    test_support::ScratchFolder scratch;
    const auto entry = scratch.path() / "org.example.Editor.desktop";
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Editor\n";
    const auto document = scratch.path() / "notes.txt";
    std::ofstream(document) << "text";
    // A folder with the right suffix, so the suffix alone can't be enough to pass as an
    // application.
    std::filesystem::create_directories(scratch.path() / "folder.desktop");

    const LiveFileProbe probe;
    EXPECT_EQ(probe.applicationIdentifier(entry.string()),
              std::optional<std::string>("org.example.Editor.desktop"));
    EXPECT_EQ(probe.applicationIdentifier(document.string()), std::nullopt);
    EXPECT_EQ(probe.applicationIdentifier((scratch.path() / "folder.desktop").string()),
              std::nullopt);
    // This path has the suffix too but was never created, so the probe has to look at the disk as
    // well as the name.
    EXPECT_EQ(probe.applicationIdentifier((scratch.path() / "gone.desktop").string()),
              std::nullopt);
    EXPECT_EQ(probe.applicationIdentifier(""), std::nullopt);

    EXPECT_EQ(probe.isDirectory(scratch.path().string()), std::optional<bool>(true));
    EXPECT_EQ(probe.isDirectory(document.string()), std::optional<bool>(false));
    EXPECT_EQ(probe.isDirectory((scratch.path() / "gone").string()), std::nullopt);
}

} // namespace
} // namespace vorlane
