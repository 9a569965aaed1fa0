#include "Probes/FileItems/FileItemFixtureRoutines.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FixturePathsInside, HoldsOnlyPathsStrictlyBelowTheFolderWhateverTheirSpelling) {
    struct Case {
        fs::path folder;
        std::vector<fs::path> paths;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"/tmp/fixture", {"/tmp/fixture/a.txt", "/tmp/fixture/Nested"}, true},
        {"/tmp/fixture/", {"/tmp/fixture/a.txt"}, true},
        {"/tmp/fixture", {"/tmp/fixture/sub/../a.txt"}, true},
        // A sibling sharing the folder's name as a prefix is not inside it.
        {"/tmp/fixture", {"/tmp/fixture-other/a.txt"}, false},
        {"/tmp/fixture", {"/tmp/fixture/../escape.txt"}, false},
        {"/tmp/fixture", {"/tmp/fixture"}, false},
        {"/tmp/fixture", {"/tmp/fixture/a.txt", "/etc/passwd"}, false},
        {"relative/fixture", {"relative/fixture/a.txt"}, false},
        {"", {"/a.txt"}, false},
        {"/", {"/Many"}, true},
        {"/tmp/a/./x/..", {"/tmp/a/Many"}, true},
        {"/tmp/e", {"/tmp/e/./Held Folder/Nested"}, true},
        {"/tmp/e", {"/tmp/eSorted"}, false},
        {"/tmp/e", {"/tmp/e/"}, false},
        {"/tmp/e", {"/tmp/e/Sorted/../.."}, false},
        {"/tmp/e", {"Sorted"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixturePathsInside(c.folder, c.paths), c.inside) << c.folder;
    }
}

TEST(LayOutFixtureEntries, RebuildsOnlyItsOwnEntriesAndLeavesEverythingElseOfTheFolder) {
    vorlane::test_support::ScratchFolder scratch("vorlane-fixture-layout");
    const fs::path folder = scratch.path();
    std::ofstream(folder / "keep.txt") << "the user's own\n";
    std::ofstream(folder / "dragged-file.txt") << "stale\n";
    fs::create_directory(folder / "Nested");
    std::ofstream(folder / "Nested" / "left-over.txt") << "old\n";

    ASSERT_TRUE(layOutFixtureEntries(
        folder, {{"dragged-file.txt", false, "contents\n"}, {"Nested", true, {}}}));

    EXPECT_EQ(contentsOf(folder / "keep.txt"), "the user's own\n");
    EXPECT_EQ(contentsOf(folder / "dragged-file.txt"), "contents\n");
    EXPECT_TRUE(fs::is_directory(folder / "Nested"));
    EXPECT_TRUE(fs::is_empty(folder / "Nested"));
}

TEST(LayOutFixtureEntries, MakesAMissingFolderAndRefusesANameThatIsNotOnePlainComponent) {
    vorlane::test_support::ScratchFolder scratch("vorlane-fixture-layout");
    const fs::path folder = scratch.path() / "made" / "here";
    ASSERT_TRUE(layOutFixtureEntries(folder, {{"a.txt", false, "a\n"}}));
    EXPECT_EQ(contentsOf(folder / "a.txt"), "a\n");

    std::ofstream(scratch.path() / "outside.txt") << "keep\n";
    for (const std::string name : {"../outside.txt", "sub/a.txt", "..", ".", ""}) {
        EXPECT_FALSE(layOutFixtureEntries(folder, {{"b.txt", false, "b\n"}, {name, false, "x\n"}}))
            << name;
    }
    // Refused before anything was touched: not even the harmless first entry was written.
    EXPECT_FALSE(fs::exists(folder / "b.txt"));
    EXPECT_EQ(contentsOf(scratch.path() / "outside.txt"), "keep\n");
}

} // namespace
} // namespace vorlane::probes
